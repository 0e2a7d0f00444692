#include "startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fake_kit.h"
#include "platform/files.h"
#include "temp_folder.h"

TEST(StartUp, FirstStartWithoutSettingsFileKeepsStartValues) {
  TempFolder folder;
  CurrentFolder here(folder.root());
  FakeKit kit;
  TarvikSystem system(kit);
  system.settings.MMINDISTANZ = 25;  // a value left from before: start-up resets it
  ASSERT_TRUE(startUp(system, folder.path("tarvik-a")));
  EXPECT_EQ(system.settings.MTRACKNAME, "");
  EXPECT_EQ(system.settings.MPROJDB, " ");
  EXPECT_EQ(system.settings.MMINDISTANZ, 4);
  EXPECT_EQ(system.settings.MVALUE, "1");
  EXPECT_EQ(system.settings.MVERZEICHNIS, platform::currentFolder() + "/");
  EXPECT_EQ(system.commandInterpreter, folder.path("tarvik-cmd"));
  EXPECT_FALSE(platform::exists("Tarvik.ini"));  // the start-up writes nothing
}

TEST(StartUp, ReadsTheSettingsFileOfTheCurrentFolder) {
  TempFolder folder;
  CurrentFolder here(folder.root());
  platform::writeWholeFile("Tarvik.ini", " Weg #Anna##/usr/share/proj/proj.db");
  FakeKit kit;
  TarvikSystem system(kit);
  ASSERT_TRUE(startUp(system, folder.path("tarvik-b")));
  EXPECT_EQ(system.settings.MTRACKNAME, " Weg ");
  EXPECT_EQ(system.settings.MTRACKAUTOR, "Anna");
  EXPECT_EQ(system.settings.MTRACKDESC, "");
  EXPECT_EQ(system.settings.MPROJDB, "/usr/share/proj/proj.db");
}

TEST(StartUp, SecondCopyOfTheSameProgramFileStopsBeforeReading) {
  TempFolder folder;
  CurrentFolder here(folder.root());
  platform::writeWholeFile("Tarvik.ini", "Weg###");
  FakeKit kit;
  TarvikSystem first(kit), second(kit);
  ASSERT_TRUE(startUp(first, folder.path("tarvik-c")));
  EXPECT_FALSE(startUp(second, folder.path("tarvik-c")));
  EXPECT_EQ(second.settings.MTRACKNAME, "");
}

TEST(StartUp, CurrentFolderThatCannotBeNamedStaysTheWorkingFolder) {
  TempFolder folder;
  const Text gone = folder.path("weg");
  ASSERT_TRUE(std::filesystem::create_directory(gone));
  CurrentFolder here(gone);
  std::filesystem::remove(gone);  // the process now stands in a removed folder
  FakeKit kit;
  TarvikSystem system(kit);
  ASSERT_TRUE(startUp(system, folder.path("tarvik-d")));
  EXPECT_EQ(system.settings.MVERZEICHNIS, "./");
}
