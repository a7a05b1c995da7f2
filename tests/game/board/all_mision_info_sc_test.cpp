/*
 * Checks how the board fills its six positions with pictures of unfinished offers, and which
 * offers get a map picture loaded for a given list of finished ids. The filling tests hand offers
 * to placeOffers, step the engine and read the result back from the table's children, sorted by
 * board position. The loading tests place nothing and compare the returned ids with the offers
 * that now hold a map picture. Pictures refer to offers inside the holder's list, so several
 * checks compare addresses instead of values.
 */
#include "game/board/all_mision_info_sc.h"

#include <algorithm>
#include <set>

#include "board_fixture.h"

namespace board_test {
namespace {

using FillingTest = BoardFixture;

// The pictures on the table, by the board position they stand at.
std::vector<GameObject*> picturesByPosition(BoardFixture& f) {
  // A position without a picture stays null, so callers must check before they dereference.
  std::vector<GameObject*> out(BoardFixture::kPositions, nullptr);
  for (int i = 0; i < f.table->transform().childCount(); ++i) {
    GameObject& pic = f.table->transform().child(i).object();
    Vec3 p = pic.transform().position();
    for (int k = 0; k < BoardFixture::kPositions; ++k) {
      Vec3 want = BoardFixture::positionOf(k);
      // Depth is left out of the match because the positions stand at z 9.5, in front of the
      // table's plane at 10. Position 0, at (-2.5, 1.3), matches a picture at x -2.5 whose y is
      // 1.3 less the drop.
      if (std::abs(p.x - want.x) < 1e-4f && std::abs(p.y - (want.y - AllMisionInfoSc::kPictureDrop)) < 1e-4f)
        out[std::size_t(k)] = &pic;
    }
  }
  return out;
}

TEST_F(FillingTest, SixPositionsShowTheFirstOffersEachAPictureLoweredOntoTheTable) {
  place(offers(10));
  ASSERT_EQ(table->transform().childCount(), kPositions) << "one picture per position, no more";
  std::vector<GameObject*> pictures = picturesByPosition(*this);
  for (int k = 0; k < kPositions; ++k) {
    SCOPED_TRACE(k);
    GameObject* pic = pictures[std::size_t(k)];
    ASSERT_NE(pic, nullptr) << "a picture at the position, lowered by 0.08";
    EXPECT_EQ(pic->name(), "MissionImage(Clone)");
    // A picture that kept its position's depth would fail here, since the positions stand 0.5 in
    // front of the table.
    EXPECT_NEAR(pic->transform().localPosition().z, 0, 1e-5) << "in the table's plane";
    const MisionInfoSc& offer = (*holder->allMissions)[std::size_t(k)];
    auto* link = pic->getComponent<ImageInfo>();
    // Compares addresses: an equal copy of the offer would not pass.
    EXPECT_EQ(link->info.get(), &offer) << "the picture shares the holder's offer";
    const MisionPos& pos = holder->imagePos[std::size_t(k)];
    EXPECT_TRUE(pos.taken);
    EXPECT_EQ(pos.missionOnPoint.get(), &offer);
    // The map picture is shown: day offers the day map, night offers the night map.
    const Sprite* shown = pic->getComponent<Image>()->sprite;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), offer.DayOrNight ? "MountainDay" : "MountainNight");
    EXPECT_FALSE(pic->getComponent<BoxCollider>()->enabled()) << "tappable only once the board opens";
  }
}

// Which offers stand where after finished offers and positions already taken.
struct FillCase {
  const char* name;
  // Ids of finished offers; they also serve as indexes, because offers() gives each offer its
  // index as ID.
  std::set<int> finished;
  std::set<int> takenBefore;
  std::vector<int> ids;  // per position; -1 for none placed there
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FillCase.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// In the last case offer 2 is finished and position 1 is taken, so offers 0, 1, 3, 4 and 5 go to
// positions 0, 2, 3, 4 and 5, and position 1 reads -1.
const FillCase kFills[] = {
    {"NothingFinished", {}, {}, {0, 1, 2, 3, 4, 5}},
    {"TwoFinishedOutOfOrder", {4, 1}, {}, {0, 2, 3, 5, 6, 7}},
    {"FinishedFirstAndLastShown", {0, 5}, {}, {1, 2, 3, 4, 6, 7}},
    {"FewerOpenOffersThanPositions", {0, 1, 2, 3, 4, 5, 6}, {}, {7, 8, 9, -1, -1, -1}},
    // Positions taken before the filling leave fewer free places: the filling stops when none is
    // left instead of running past the positions.
    {"LastPositionsTakenBefore", {}, {3, 4, 5}, {0, 1, 2, -1, -1, -1}},
    {"MiddlePositionTakenBefore", {2}, {1}, {0, -1, 1, 3, 4, 5}},
};

struct FillingCases : BoardFixture, testing::WithParamInterface<FillCase> {};

TEST_P(FillingCases, OpenOffersTakeTheFreePositionsInListOrder) {
  const FillCase& c = GetParam();
  std::vector<MisionInfoSc> list = offers(10);
  for (int id : c.finished) list[std::size_t(id)].finisfed = true;
  // Only the flag is set, with no picture behind it, which is why such a position is expected to
  // read -1.
  for (int k : c.takenBefore) holder->imagePos[std::size_t(k)].taken = true;
  place(std::move(list));
  std::vector<GameObject*> pictures = picturesByPosition(*this);
  std::vector<int> ids;
  for (GameObject* pic : pictures) ids.push_back(pic ? pic->getComponent<ImageInfo>()->info->ID : -1);
  EXPECT_EQ(ids, c.ids);
  // Catches pictures that the lookup by position hides: one standing off every position, or two at
  // the same one.
  EXPECT_EQ(table->transform().childCount(),
            int(std::count_if(ids.begin(), ids.end(), [](int id) { return id >= 0; })));
}
INSTANTIATE_TEST_SUITE_P(Board, FillingCases, testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FillingTest, AListFromElsewhereBecomesTheHoldersOwnSoPicturesNeverPointIntoIt) {
  std::vector<MisionInfoSc> hubsCopy = offers(8);
  hubsCopy[0].finisfed = true;
  // Passes a list the holder does not own, unlike place(), which fills the holder's list first.
  MissionBoard::current()->placeOffers(hubsCopy);
  step();
  ASSERT_EQ(holder->allMissions->size(), 8u);
  const MisionInfoSc* first = picturesByPosition(*this)[0]->getComponent<ImageInfo>()->info.get();
  // Offer 0 is finished, so position 0 shows offer 1, and it must be the element in the holder's
  // list.
  EXPECT_EQ(first, &(*holder->allMissions)[1]);
  hubsCopy.clear();
  EXPECT_EQ(first->ID, 1);
}

TEST_F(FillingTest, OffersAreGeneratedOnceAndTheFinishedListIsNotConsulted) {
  std::vector<MisionInfoSc>& first = MissionBoard::current()->onStart("");
  ASSERT_EQ(first.size(), 1000u);
  EXPECT_EQ(first[999].ID, 999);
  first[3].finisfed = true;  // the hub marks the finished ones in the same list
  // The text names offers 0 to 2 as finished, yet the same list must come back with offer 0
  // unmarked and the mark on offer 3 kept.
  std::vector<MisionInfoSc>& again = MissionBoard::current()->onStart("0;1;2;");
  EXPECT_EQ(&again, &first);
  EXPECT_TRUE(again[3].finisfed);
  EXPECT_FALSE(again[0].finisfed);
  // Generated with the content's pictures.
  ASSERT_TRUE(first[0].misionMapImage.has_value());
}

TEST_F(FillingTest, TheHolderIsTheBoardWhileItLives) {
  EXPECT_EQ(MissionBoard::current(), holder);
  // No engine step follows, so the board must be gone as soon as destroy returns.
  world.destroy(holder->object());
  EXPECT_EQ(MissionBoard::current(), nullptr);
}

// ImagesToLoad over 20 offers without pictures.
struct LoadCase {
  const char* name;
  // Finished ids, each followed by a semicolon.
  const char* list;
  std::vector<int> loaded;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// Gaps are unfinished ids below the last finished one, and they load first. In "1;3;" the gaps 0
// and 2 leave room for 4 to 7, six in all. In "0;7;" the gaps 1 to 6 would be six, but loading
// ends at the fifth, with nothing taken after 7.
const LoadCase kLoads[] = {
    {"EmptyListLoadsTheFirstSix", "", {0, 1, 2, 3, 4, 5}},
    {"NoGapsLoadsTheSixAfterTheLast", "0;1;2;", {3, 4, 5, 6, 7, 8}},
    {"GapBeforeTheFirstThenTheRestAfterTheLast", "3;", {0, 1, 2, 4, 5, 6}},
    {"GapsStopTheWholeOperationAtFive", "0;7;", {1, 2, 3, 4, 5}},
    {"TwoGapsAndTheRest", "1;3;", {0, 2, 4, 5, 6, 7}},
    // "10;" holds the text "0;" but offer 0 is not finished: the gap from the start still counts.
    {"AnIdEndingInZeroIsNotOfferZero", "10;12;", {0, 1, 2, 3, 4}},
    {"TheListEndStopsTheRest", "0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;", {17, 18, 19}},
    {"EntriesThatAreNoNumbersAreSkipped", "2;x;;4;", {0, 1, 3, 5, 6, 7}},
};

struct LoadCases : BoardFixture, testing::WithParamInterface<LoadCase> {};

TEST_P(LoadCases, PicturesOfTheOffersAfterTheFinishedOnes) {
  const LoadCase& c = GetParam();
  *holder->allMissions = offers(20);
  // The order of the returned ids counts too, as whole vectors are compared.
  EXPECT_EQ(holder->ImagesToLoad(c.list), c.loaded);
  for (int i = 0; i < 20; ++i) {
    bool want = std::find(c.loaded.begin(), c.loaded.end(), i) != c.loaded.end();
    // Checks both directions: each returned offer has its picture, and no other offer got one.
    EXPECT_EQ((*holder->allMissions)[std::size_t(i)].misionMapImage.has_value(), want) << i;
  }
}
INSTANTIATE_TEST_SUITE_P(Board, LoadCases, testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace board_test
