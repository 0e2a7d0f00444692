/*
 * Tests searchProjDb and FPROJPATH. searchProjDb walks a folder tree for files named proj.db in
 * any letter case, and passes over hidden entries, symbolic links and folders it cannot list.
 * FPROJPATH first checks the remembered path in settings.MPROJDB; when it accepts that path, it
 * defines no controls and runs no search. Otherwise it stores the hits in MAFILES, then shows a
 * bold wait label, a list of the hits in reverse order and an OK button. The OK handler stores the
 * selected line in MPROJDB, releases the three controls and empties both lists. The tests check
 * these steps against a FakeKit.
 */
#include "proj_locator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "fake_kit.h"
#include "platform/files.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders first, so nested paths can be written in one call.
void touch(const Text& path) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(platform::writeWholeFile(path, "sqlite"));
}

// A tree with three hits, and every kind of entry that must not be one.
class ProjTree : public ::testing::Test {
 protected:
  // The hits are a/proj.db, b/c/PROJ.DB and Proj.Db, matched regardless of case. The other entries
  // must not count: a file in a hidden folder, a hidden file, a name with an added suffix, a link
  // back to the root that would loop forever if followed, and a link to a real hit.
  void SetUp() override {
    touch(tree.path("a/proj.db"));
    touch(tree.path("b/c/PROJ.DB"));
    touch(tree.path("Proj.Db"));
    touch(tree.path(".hidden/proj.db"));
    touch(tree.path("d/.proj.db"));
    touch(tree.path("d/proj.db.bak"));
    fs::create_directory_symlink(tree.root(), tree.path("d/loop"));
    fs::create_symlink(tree.path("a/proj.db"), tree.path("d/proj.db"));
  }

  // The hits in the order a depth-first walk of the listing gives them,
  // worked out from the listing of the root itself.
  std::vector<Text> expectedOrder() const {
    // Each top-level entry holds at most one hit. Walking the root's own listing, which has no
    // fixed order, and keeping only mapped names gives the order that a depth-first search must
    // produce.
    const std::map<Text, Text> hitOf = {{"a", tree.path("a/proj.db")},
                                        {"b", tree.path("b/c/PROJ.DB")},
                                        {"Proj.Db", tree.path("Proj.Db")}};
    std::vector<Text> order;
    for (const auto& entry : fs::directory_iterator(tree.root())) {
      const auto hit = hitOf.find(entry.path().filename().string());
      if (hit != hitOf.end()) order.push_back(hit->second);
    }
    return order;
  }

  TempFolder tree;
  FakeKit kit;
  TarvikSystem system{kit};
};

TEST_F(ProjTree, FindsEveryNameDepthFirstInListingOrderAndNothingHiddenOrLinked) {
  EXPECT_EQ(searchProjDb(tree.root()), expectedOrder());
}

TEST_F(ProjTree, RootWithTrailingSeparatorGivesTheSamePaths) {
  EXPECT_EQ(searchProjDb(tree.root() + "/"), expectedOrder());
}

// The locked folder is not in hitOf, so the expected list leaves out its proj.db.
TEST_F(ProjTree, FolderThatCannotBeListedIsPassedOver) {
  touch(tree.path("locked/proj.db"));
  const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
  // The root must be readable by others, so the search can still list it after dropping to nobody.
  fs::permissions(tree.root(), open);
  fs::permissions(tree.path("locked"), fs::perms::none);
  const std::vector<Text> expected = expectedOrder();
  // Permissions do not bind the superuser, so then the search runs as nobody.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(2);
        std::_Exit(searchProjDb(tree.root()) == expected ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Restores access so the temporary folder can be removed.
  fs::permissions(tree.path("locked"), fs::perms::owner_all);
}

TEST(ProjSearch, MissingRootFindsNothing) {
  EXPECT_TRUE(searchProjDb("/no/such/folder/anywhere").empty());
}

TEST_F(ProjTree, RememberedFileMeansNoSearchAndNothingShown) {
  // An existing plain file is accepted even though its name is not proj.db.
  system.settings.MPROJDB = tree.path("d/proj.db.bak");
  FPROJPATH(system, tree.root());
  EXPECT_TRUE(kit.order.empty());
  EXPECT_TRUE(system.settings.MAFILES.empty());
}

TEST_F(ProjTree, RememberedPathThatNamesNoPlainFileSearches) {
  // A blank, an empty path, a missing file, a folder and the hidden d/.proj.db each lead to a full
  // search with three hits. A fresh kit and system per case mean no controls are defined yet.
  for (const Text& remembered : {Text(" "), Text(""), tree.path("gone.db"), tree.path("a"),
                                 tree.path("d/.proj.db")}) {
    FakeKit freshKit;
    TarvikSystem fresh{freshKit};
    fresh.settings.MPROJDB = remembered;
    FPROJPATH(fresh, tree.root());
    EXPECT_EQ(fresh.settings.MAFILES.size(), 3u) << remembered;
  }
}

TEST_F(ProjTree, OffersHitsLastFoundFirstBelowTheBoldWaitLabel) {
  FPROJPATH(system, tree.root());
  const std::vector<Text> found = expectedOrder();
  // MAFILES keeps search order, while the list offers the hits in reverse.
  EXPECT_EQ(system.settings.MAFILES, found);
  const std::vector<Text> offered(found.rbegin(), found.rend());
  EXPECT_EQ(system.settings.MADATEILISTE, offered);

  EXPECT_EQ(kit.order, (std::vector<Text>{"LABEL_20", "LIST_1", "BUTTON_20"}));
  EXPECT_EQ(kit.redraws, 1);
  // Lowercase lookups work because control names match in any case.
  const FakeKit::Control& label = kit.control(kMainWindow, "label_20");
  EXPECT_EQ(label.caption,
            "Bitte warten, die Datei PROJ.DB zur Koordinatenumrechnung wird gesucht...");
  EXPECT_TRUE(label.bold);
  EXPECT_EQ(label.align, kit::Align::Left);
  EXPECT_EQ((std::vector<int>{label.at.column, label.at.row, label.at.width, label.at.height}),
            (std::vector<int>{150, 210, 500, 24}));
  const FakeKit::Control& list = kit.control(kMainWindow, "list_1");
  EXPECT_EQ(list.lines, offered);
  // Selection counts from 1, so 1 is the first line offered, which is the last hit found.
  EXPECT_EQ(list.selected, 1);
  EXPECT_FALSE(list.bold);
  EXPECT_EQ((std::vector<int>{list.at.column, list.at.row, list.at.width, list.at.height}),
            (std::vector<int>{150, 240, 500, 120}));
  const FakeKit::Control& button = kit.control(kMainWindow, "button_20");
  EXPECT_EQ(button.caption, "OK");
  EXPECT_TRUE(button.bold);
  EXPECT_EQ((std::vector<int>{button.at.column, button.at.row, button.at.width, button.at.height}),
            (std::vector<int>{550, 380, 100, 50}));
}

TEST_F(ProjTree, OkAtOnceTakesTheHitFoundLastAndRemovesTheOffer) {
  FPROJPATH(system, tree.root());
  kit.control(kMainWindow, "BUTTON_20").handler();
  EXPECT_EQ(system.settings.MPROJDB, expectedOrder().back());
  EXPECT_EQ(kit.released, (std::vector<Text>{"LABEL_20", "BUTTON_20", "LIST_1"}));
  EXPECT_TRUE(system.settings.MADATEILISTE.empty());
  EXPECT_TRUE(system.settings.MAFILES.empty());
}

TEST_F(ProjTree, SelectedLineIsStoredAsNumberTextAndTakenByOk) {
  FPROJPATH(system, tree.root());
  kit.select(kMainWindow, "LIST_1", 2);
  EXPECT_EQ(system.settings.MVALUE, "         2");
  kit.control(kMainWindow, "BUTTON_20").handler();
  EXPECT_EQ(system.settings.MPROJDB, expectedOrder()[1]);
}

TEST_F(ProjTree, OkWithNoLineSelectedKeepsTheRememberedPath) {
  // The remembered path does not exist, so a search runs. Selection 0 then means no line, and OK
  // leaves the path as it was.
  system.settings.MPROJDB = "/weg/proj.db";
  FPROJPATH(system, tree.root());
  kit.select(kMainWindow, "LIST_1", 0);
  kit.control(kMainWindow, "BUTTON_20").handler();
  EXPECT_EQ(system.settings.MPROJDB, "/weg/proj.db");
  EXPECT_FALSE(kit.isDefined(kMainWindow, "LIST_1"));
}

TEST(ProjLocator, NoHitOffersAnEmptyListAndOkKeepsThePath) {
  TempFolder empty;
  FakeKit kit;
  TarvikSystem system{kit};
  FPROJPATH(system, empty.root());
  EXPECT_TRUE(kit.control(kMainWindow, "LIST_1").lines.empty());
  EXPECT_EQ(kit.control(kMainWindow, "LIST_1").selected, 0);
  kit.control(kMainWindow, "BUTTON_20").handler();
  // A new system's MPROJDB is a single blank, and OK with nothing selected keeps it.
  EXPECT_EQ(system.settings.MPROJDB, " ");
  EXPECT_EQ(kit.released, (std::vector<Text>{"LABEL_20", "BUTTON_20", "LIST_1"}));
}

}  // namespace
