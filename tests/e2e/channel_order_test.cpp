// Writes of one server row against the real game server: whatever order the answers come in, the
// server ends with the state the game made last; writes of different rows still overlap; and a
// queue row dropped before its insertion was answered is not left behind.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/profile/formater.h"
#include "platform/net/http_system.h"
#include "tests/e2e/e2e_env.h"

namespace e2e {
namespace {

// The lines of one table of the snapshot (tables are in the order Backend::snapshot reads them,
// each ended by a "--" line) that begin with `prefix`.
std::vector<std::string> rowsOf(const std::string& snapshot, int table, const std::string& prefix) {
  std::istringstream in(snapshot);
  std::vector<std::string> out;
  int at = 0;
  for (std::string line; std::getline(in, line);) {
    if (line == "--") {
      ++at;
      continue;
    }
    if (at == table && line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

std::vector<std::string> fieldsOf(const std::string& row) {
  std::vector<std::string> out;
  std::string field;
  for (char c : row) {
    if (c == '|') {
      out.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  return out;
}

class ChannelOrder : public ::testing::Test {
 public:
  void SetUp() override {
    device_.world().makeCurrent();
    SaveDataC::serverAddress = rig_.address();
    SaveDataC::chKe = rig_.backend.key();
    std::string guest = device_.newGuest();
    device_.signIn(guest, guest);
    ASSERT_TRUE(c().uDat.idMain.has_value());
  }

  SaveDataC& c() { return device_.channel(); }
  std::string user() { return std::to_string(c().uDat.userId) + "|"; }
  // The player's row: money is field 4, the days in a row field 12, the last login field 11.
  std::vector<std::string> player() {
    auto rows = rowsOf(rig_.backend.snapshot(), 0, user());
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? std::vector<std::string>{} : fieldsOf(rows[0]);
  }
  std::vector<std::string> rifleStation() {
    auto rows = rowsOf(rig_.backend.snapshot(), 1, user() + "rifle|");
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? std::vector<std::string>{} : fieldsOf(rows[0]);
  }
  // The player's build-queue rows and part rows.
  std::size_t queueRows() {
    std::size_t n = 0;
    for (const auto& row : rowsOf(rig_.backend.snapshot(), 4, ""))
      if (fieldsOf(row)[1] + "|" == user()) ++n;
    return n;
  }
  std::vector<std::vector<std::string>> parts() {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : rowsOf(rig_.backend.snapshot(), 3, ""))
      if (fieldsOf(row)[1] + "|" == user()) out.push_back(fieldsOf(row));
    return out;
  }
  void saveMain(int money, int days) {
    c().uDat.money = money;
    c().uDat.daysPlayingInRow = days;
    c().uDat.dataChanged = true;
    c().SaveData(T::UpdateMainDat);
  }
  void days(int days, int hour) {
    c().uDat.UpdateDaysOfPlaying(days,
                                 Formater::FormatTime("3/8/2021 " + std::to_string(hour) + ":00:00 AM"));
    c().UpdateData(T::updateDaysOfPlaying);
  }
  void queuePartBuild(const std::string& name, const std::string& start) {
    PartsItem part;
    part.nameParts = name;
    part.type = PartsItem::partsType::scope;
    c().uDat.partsB.push_back(part);
    PartsQueue row;
    row.sitemName = name;
    row.partsStat = c().partsStation.PartsStatId;
    row.startBuild = Formater::FormatTime(start);
    c().partsStation.partsQueue.push_back(row);
    c().SaveData(T::AddPartsQueue);
  }
  std::size_t inFlight() { return plat::net::HttpSystem::of(device_.world()).client().inFlight(); }

  Rig rig_;
  Device device_;
};

struct Sequence {
  const char* name;
  std::function<void(ChannelOrder&, int)> writes;  // made in one frame, the answers not awaited
  std::function<void(ChannelOrder&, int)> check;   // after every answer has come
};

TEST_F(ChannelOrder, SameRowWritesEndWithTheLastStateEveryTime) {
  const Sequence sequences[] = {
      {"main data A then B", [](ChannelOrder& t, int i) { t.saveMain(100 + i, 1), t.saveMain(5000 + i, 1); },
       [](ChannelOrder& t, int i) { EXPECT_EQ(t.player().at(4), std::to_string(5000 + i)); }},
      {"main data then days", [](ChannelOrder& t, int i) { t.saveMain(300 + i, 3), t.days(40 + i, 9); },
       [](ChannelOrder& t, int i) {
         EXPECT_EQ(t.player().at(4), std::to_string(300 + i));
         EXPECT_EQ(t.player().at(12), std::to_string(40 + i));
       }},
      {"days of playing twice", [](ChannelOrder& t, int i) { t.days(i, 8), t.days(i + 1, 10); },
       [](ChannelOrder& t, int i) {
         auto p = t.player();
         EXPECT_EQ(p.at(12), std::to_string(i + 1));
         EXPECT_NE(p.at(11).find("10:00:00"), std::string::npos) << p.at(11);
       }},
      {"station row twice",
       [](ChannelOrder& t, int i) {
         t.c().mechanicStation.level = i;
         t.c().SaveData(T::UpdateMechanicStation);
         t.c().mechanicStation.level = i + 1;
         t.c().SaveData(T::UpdateMechanicStation);
       },
       [](ChannelOrder& t, int i) { EXPECT_EQ(t.rifleStation().at(2), std::to_string(i + 1)); }},
      {"part build cancelled before its answer",
       [](ChannelOrder& t, int i) {
         t.queuePartBuild("Scope" + std::to_string(i), "3/8/2021 10:00:00 AM");
         t.c().DeleteData(T::DropPartsQueueAndParts, "Scope" + std::to_string(i));
         t.c().uDat.partsB.pop_back();
       },
       [](ChannelOrder& t, int) {
         EXPECT_EQ(t.queueRows(), 0u);
         EXPECT_TRUE(t.parts().empty());
       }},
      {"part build moved then finished before its answer",
       [](ChannelOrder& t, int i) {
         std::string name = "Bipod" + std::to_string(i);
         t.queuePartBuild(name, "3/8/2021 10:00:00 AM");
         t.c().UpdateData(T::UpdateQueueParts, name, "3/8/2021 9:00:00 AM");
         t.c().DeleteData(T::DropPartsQueue, name);
       },
       [](ChannelOrder& t, int i) {
         EXPECT_EQ(t.queueRows(), 0u);
         auto all = t.parts();
         ASSERT_FALSE(all.empty());
         EXPECT_EQ(all.back().at(2), "Bipod" + std::to_string(i));
         EXPECT_EQ(all.back().at(4), "1");  // finished
         EXPECT_GT(t.c().uDat.partsB.back().partsId, 0);
       }},
  };
  for (const Sequence& s : sequences) {
    for (int i = 0; i < 25; ++i) {
      SCOPED_TRACE(std::string(s.name) + ", round " + std::to_string(i));
      s.writes(*this, i);
      ASSERT_TRUE(device_.settle());
      ASSERT_FALSE(c().ConnectionErrorStop);
      s.check(*this, i);
      c().uDat.partsB.clear();  // the finished parts of earlier rounds
    }
  }
}

TEST_F(ChannelOrder, OneRowSendsOneAtATimeWhileOtherRowsOverlap) {
  saveMain(10, 1);
  saveMain(20, 1);
  days(2, 8);
  EXPECT_EQ(inFlight(), 1u);  // one player row: one write on the wire
  c().SaveData(T::UpdateMechanicStation);
  c().SaveData(T::UpdatePartsStation);
  EXPECT_EQ(inFlight(), 3u);  // the two stations go beside it
  ASSERT_TRUE(device_.settle());
  EXPECT_EQ(player().at(4), "20");
  EXPECT_EQ(player().at(12), "2");
}

TEST_F(ChannelOrder, TheBrokenConnectionQueueReplaysOneRowInOrder) {
  rig_.stopServer();
  saveMain(111, 1);
  ASSERT_TRUE(device_.settle());
  ASSERT_TRUE(c().ConnectionErrorStop);
  days(2, 8);        // while broken: waits after the save
  saveMain(333, 3);  // a later whole save: must land after the days, not in the first save's place
  c().mechanicStation.level = 4;
  c().SaveData(T::UpdateMechanicStation);
  ASSERT_EQ(c().queueDataTo.size(), 3u);
  EXPECT_EQ(c().queueDataTo[0].type, T::updateDaysOfPlaying);
  EXPECT_EQ(c().queueDataTo[1].type, T::UpdateMainDat);

  rig_.startServer();
  for (int round = 0; round < 20 && c().ConnectionErrorStop; ++round) device_.reconnect();
  ASSERT_FALSE(c().ConnectionErrorStop);
  ASSERT_TRUE(device_.settle());
  EXPECT_TRUE(c().queueDataTo.empty());
  auto p = player();
  EXPECT_EQ(p.at(4), "333");
  EXPECT_EQ(p.at(12), "3");
  EXPECT_EQ(rifleStation().at(2), "4");
}

TEST_F(ChannelOrder, ACancelOfABuildWhoseInsertionFailedGoesAfterItsReplay) {
  rig_.proxy.setFault(Fault::Status500, typeNumber(T::AddPartsQueue));
  queuePartBuild("Mag1", "3/8/2021 10:00:00 AM");
  ASSERT_TRUE(device_.settle());
  ASSERT_TRUE(c().ConnectionErrorStop);
  c().DeleteData(T::DropPartsQueueAndParts, "Mag1");  // no queue id yet: waits for the insertion
  c().uDat.partsB.pop_back();
  EXPECT_EQ(c().queueDataTo.size(), 1u);

  rig_.proxy.setFault(Fault::None);
  ASSERT_TRUE(device_.reconnect());
  ASSERT_TRUE(device_.settle());
  EXPECT_FALSE(c().ConnectionErrorStop);
  EXPECT_EQ(queueRows(), 0u);
  EXPECT_TRUE(parts().empty());
}

}  // namespace
}  // namespace e2e
