/*
 * Checks how mechanic and parts stations and their build queues turn into text and back. Fields
 * are separated by '$' and rows by ';', so most tests feed a split string in, then compare members
 * or the string written out. Station rows come first, then queue rows read from the server, rows
 * added locally, and lookups by name. The last station test covers the requests built from a row,
 * which exist only when the row has a queue id.
 */
#include "game/workshop/stations.h"

#include <gtest/gtest.h>

#include <chrono>

#include "game/profile/date_time.h"
#include "game/profile/format_error.h"
#include "game/profile/text_fields.h"

using namespace std::chrono;
using textFields::split;

namespace {
// sys_days counts from the Unix epoch in UTC, so the result does not depend on the time zone of
// the machine.
plat::TimePoint at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return plat::TimePoint(sys_days{year{y} / month{mo} / day{d}}) + hours{h} + minutes{mi} + seconds{s};
}
const plat::TimePoint kStart = at(2021, 3, 7, 16, 5, 9);
// Twelve-hour clock with an unpadded month, day and hour: 16:05:09 on 7 March becomes 4:05:09 PM.
const char* const kStartText = "3/7/2021 4:05:09 PM";
// The text form of kMinDateTime. The year is unpadded too, and midnight is written as 12.
const char* const kMinText = "1/1/1 12:00:00 AM";
}  // namespace

TEST(Stations, FreshRecords) {
  MechanicStation m;
  PartsStation p;
  EXPECT_EQ(m.startUpgrading, kMinDateTime);
  EXPECT_EQ(p.startUpgrading, kMinDateTime);
  EXPECT_TRUE(m.MechanicQueue.empty());
  EXPECT_EQ(m.SaveData(), std::string("0$") + kMinText + "$0");
  EXPECT_EQ(MechanicQueue().QueueId, "");
  EXPECT_EQ(PartsQueue().startBuild, kMinDateTime);
}

TEST(Stations, ReceivedStationRows) {
  // Fields of a row are level, start, id and gold flag. A blank start keeps the time already held,
  // and the flag is true for "1" but not for "yes". The last row has three fields instead of four,
  // so nothing of it is taken and level stays 0 rather than 5.
  struct Case {
    const char* row;
    bool changes;
    int level;
    bool keepsStart;
    const char* id;
    bool gold;
  } cases[] = {
      {"3$$17$0", true, 3, true, "17", false},
      {"4$3/7/2021 4:05:09 PM$abc$1", true, 4, false, "abc", true},
      {"4$3/7/2021 4:05:09 PM$abc$yes", true, 4, false, "abc", false},
      {"5$$17", false, 0, true, "", false},
  };
  for (const auto& c : cases) {
    MechanicStation m;
    PartsStation p;
    plat::TimePoint before = at(2020, 1, 1, 0, 0, 0);
    // An ordinary date rather than kMinDateTime, so that a start which was kept can be told from
    // one that was reset.
    m.startUpgrading = p.startUpgrading = before;
    m.setDataFromServ(split(c.row, '$'));
    p.setDataFromServ(split(c.row, '$'));
    EXPECT_EQ(m.level, c.level) << c.row;
    EXPECT_EQ(p.level, c.level) << c.row;
    EXPECT_EQ(m.startUpgrading, c.keepsStart ? before : kStart) << c.row;
    EXPECT_EQ(p.startUpgrading, c.keepsStart ? before : kStart) << c.row;
    EXPECT_EQ(m.MechanicId, c.id) << c.row;
    EXPECT_EQ(p.PartsStatId, c.id) << c.row;
    EXPECT_EQ(m.boughtType, c.gold) << c.row;
  }
  MechanicStation m;
  EXPECT_THROW(m.setDataFromServ(split("x$$17$0", '$')), FormatError);
  EXPECT_THROW(m.setDataFromServ(split("3$soon$17$0", '$')), FormatError);
  // The second bad row has a readable level of 3, yet level is still 0: a row that throws leaves
  // no half-applied values behind.
  EXPECT_EQ(m.level, 0);
  EXPECT_EQ(m.MechanicId, "");
}

TEST(Stations, SentStationRowAfterAnUpgrade) {
  // Finishing raises level 2 to 3 and resets the start. The flag afterwards follows skipped alone:
  // the mechanic held true and ends with 0 when skipped, the parts station held false and ends
  // with 1 when not.
  for (bool skipped : {true, false}) {
    MechanicStation m;
    m.updateData(2, kStart, true);
    EXPECT_EQ(m.SaveData(), std::string("2$") + kStartText + "$1");
    m.finishUpgrade(skipped);
    EXPECT_EQ(m.SaveData(), std::string("3$") + kMinText + (skipped ? "$0" : "$1"));
    PartsStation p;
    p.updateData(2, kStart, false);
    p.finishUpgrade(skipped);
    EXPECT_EQ(p.SaveData(), std::string("3$") + kMinText + (skipped ? "$0" : "$1"));
  }
}

TEST(Stations, QueueListsFromServer) {
  MechanicStation m;
  m.AddGunToQueue(split("", ';'));
  EXPECT_TRUE(m.MechanicQueue.empty());
  // Four pieces, two rows: the empty piece between the two semicolons is passed over, and the row
  // for 14 is dropped because it has five fields where six are needed.
  m.AddGunToQueue(split("12$st1$$0$M1$q1;;13$st1$3/7/2021 4:05:09 PM$1$AWP$q2;14$st1$$0$Short", ';'));
  ASSERT_EQ(m.MechanicQueue.size(), 2u);
  EXPECT_EQ(m.MechanicQueue[0].gun, 12);
  EXPECT_EQ(m.MechanicQueue[0].startBuild, kMinDateTime);  // a blank start stays unset
  EXPECT_EQ(m.MechanicQueue[0].name, "M1");
  EXPECT_EQ(m.MechanicQueue[0].QueueId, "q1");
  EXPECT_FALSE(m.MechanicQueue[0].boughtType);
  EXPECT_EQ(m.MechanicQueue[1].startBuild, kStart);
  EXPECT_TRUE(m.MechanicQueue[1].boughtType);
  EXPECT_EQ(m.MechanicQueue[1].mechanic, "st1");

  PartsStation p;
  // Parts rows carry an item type before the queue id, so they need seven fields; the Mag row has
  // six and is dropped.
  p.AddPartsToQueue(split("5$ps$$1$Scope4x$1$q7;6$ps$$0$Mag$0", ';'));
  ASSERT_EQ(p.partsQueue.size(), 1u);
  EXPECT_EQ(p.partsQueue[0].partsId, 5);
  EXPECT_EQ(p.partsQueue[0].partsStat, "ps");
  EXPECT_EQ(p.partsQueue[0].sitemName, "Scope4x");
  EXPECT_EQ(p.partsQueue[0].ItemType, "1");
  EXPECT_EQ(p.partsQueue[0].QueueId, "q7");
  EXPECT_TRUE(p.partsQueue[0].boughtType);
  // A row of full length with an unreadable number throws, unlike a short one, which is dropped
  // quietly.
  EXPECT_THROW(p.AddPartsToQueue({"x$ps$$1$Scope4x$1$q7"}), FormatError);
}

TEST(Stations, AddedRowsAndTheirPayloads) {
  MechanicStation m;
  m.MechanicId = "st1";
  itemInfo rifle;
  rifle.setTimeStartBuild(kStart);
  // The row takes its start from the itemInfo and its station id from MechanicId, which is why
  // that is set first.
  m.AddGunToQueue(rifle, "M1", true, 0);
  GunItem gun;
  gun.itemName = "M1";
  // An attachment of -1 is written as NULL in the payload.
  gun.mag = gun.scope = gun.bipod = gun.bullets = -1;
  const MechanicQueue& row = m.MechanicQueue.back();
  EXPECT_EQ(row.SaveNewData(gun, "main7"),
            std::string("M1$NULL$NULL$NULL$NULL$main7$0$0$st1$") + kStartText + "$1");
  EXPECT_EQ(row.SaveNewData(), std::string("0$st1$") + kStartText + "$1");
  EXPECT_EQ(row.updateData(), kStartText);
  EXPECT_EQ(row.SaveData(), kStartText);
  EXPECT_EQ(row.QueueId, "");

  m.MechanicQueue.back().AddIDQueue({"55"});
  EXPECT_EQ(m.MechanicQueue.back().QueueId, "");  // a single field leaves the queue id empty
  m.MechanicQueue.back().AddIDQueue({"55", "q9"});
  EXPECT_EQ(m.MechanicQueue.back().DeleteRow(), "q9");

  PartsStation p;
  p.PartsStatId = "ps2";
  itemInfo scope;
  scope.typeOfItem = itemInfo::partsType::scope;
  scope.setTimeStartBuild(kStart);
  p.AddPartToQueue(scope, "Scope4x", false, 31);
  PartsItem part;
  part.nameParts = "Scope4x";
  part.type = PartsItem::partsType::scope;
  const PartsQueue& prow = p.partsQueue.back();
  // The enum value of the item type is stored as its number in text form.
  EXPECT_EQ(prow.ItemType, "1");
  EXPECT_EQ(prow.SaveNewData(part, "main7"), std::string("Scope4x$1$main7$ps2$") + kStartText + "$0");
  EXPECT_EQ(prow.SaveNewData(), std::string("31$ps2$") + kStartText + "$0");

  MechanicQueue q;
  q.updateData(rifle);
  EXPECT_EQ(q.startBuild, kStart);
  q.UpdateBuildingStart(kMinDateTime);
  EXPECT_EQ(q.SaveData(), kMinText);
}

TEST(Stations, LookupsTakeTheFirstRow) {
  MechanicStation m;
  // Two rows share the name M1. The AWP row ends in '$', so its sixth field is present but empty
  // and the row is still accepted.
  m.AddGunToQueue(split("1$s$$0$M1$qa;2$s$$0$M1$qb;3$s$$0$AWP$", ';'));
  EXPECT_EQ(m.FindRowInQueue("M1")->gun, 1);
  EXPECT_EQ(m.FindRowInQueue("m1"), nullptr);
  EXPECT_EQ(m.FindRowOfQueueID("M1"), "qa");
  EXPECT_EQ(m.FindRowOfQueueID("None"), "");
  auto* updated = m.FindRowOfQueueAndUpdate("M1", kStartText);
  ASSERT_NE(updated, nullptr);
  EXPECT_EQ(updated->gun, 1);
  EXPECT_EQ(m.MechanicQueue[1].startBuild, kMinDateTime);
  // An unreadable date does not throw here; it resets the start, which the call before had set to
  // kStart.
  EXPECT_EQ(m.FindRowOfQueueAndUpdate("M1", "not a date")->startBuild, kMinDateTime);
  EXPECT_EQ(m.FindRowOfQueueAndUpdate("None", kStartText), nullptr);
  // Removal returns the queue id of the first match, so the next lookup finds the second M1 row.
  EXPECT_EQ(m.FindRowToRemoveQueue("M1"), "qa");
  EXPECT_EQ(m.FindRowInQueue("M1")->gun, 2);
  EXPECT_EQ(m.FindRowToRemoveQueue("None"), "");
  EXPECT_EQ(m.MechanicQueue.size(), 2u);
}

TEST(Stations, NoRequestNamesAnEmptyRow) {
  PartsStation p;
  // Mag has queue id 7; the last field of Scope is empty.
  p.AddPartsToQueue(split("1$s$$0$Mag$q1$7;2$s$$0$Scope$1$", ';'));
  // The row the server has not yet answered for: removed and updated locally, no request.
  EXPECT_FALSE(p.updateRowRequest("Scope", kStartText).has_value());
  EXPECT_EQ(p.FindRowInQueue("Scope")->startBuild, kStart);
  EXPECT_FALSE(p.removeRowRequest("Scope").has_value());
  EXPECT_EQ(p.FindRowInQueue("Scope"), nullptr);
  EXPECT_FALSE(p.removeRowRequest("None").has_value());
  EXPECT_FALSE(p.updateRowRequest("None", kStartText).has_value());

  auto update = p.updateRowRequest("Mag", kStartText);
  ASSERT_TRUE(update.has_value());
  // The request is addressed by the queue id. An update sends the new start as payload, a removal
  // sends nothing.
  EXPECT_EQ(update->owner, "7");
  EXPECT_EQ(update->payload, kStartText);
  auto removal = p.removeRowRequest("Mag");
  ASSERT_TRUE(removal.has_value());
  EXPECT_EQ(removal->owner, "7");
  EXPECT_EQ(removal->payload, "");
  EXPECT_TRUE(p.partsQueue.empty());

  MechanicStation m;
  m.AddGunToQueue(split("1$s$$0$M1$qa", ';'));
  EXPECT_EQ(m.updateRowRequest("M1", kStartText)->owner, "qa");
  EXPECT_EQ(m.removeRowRequest("M1")->owner, "qa");
  EXPECT_FALSE(m.removeRowRequest("M1").has_value());
}

TEST(UpgradeTimeAndPrice, Row) {
  UpgradeTimeAndPrice row{100, 5, 3600};
  EXPECT_EQ(row.PriceMoney, 100);
  EXPECT_EQ(row.PriceGold, 5);
  EXPECT_EQ(row.TimeInSec, 3600);
}
