/*
 * Checks what start-up does with the system's settings before any window exists. It covers start
 * values when no Tarvik.ini is present, reading that file from the current folder, and refusing a
 * second start from the same program file. It also covers how the working folder is named,
 * including a removed folder and names that Windows-1252 can or cannot hold. Each test first moves
 * into its own temporary folder, so the settings file it reads or misses is its own.
 */
#include "startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "conversion_command.h"
#include "fake_kit.h"
#include "platform/files.h"
#include "temp_folder.h"

// MMINDISTANZ is set beforehand so that the expected 4 proves start-up assigns it rather than
// leaving an untouched default. The command interpreter is expected beside the program file, under
// the name tarvik-cmd.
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
  EXPECT_EQ(system.osCommandInterpreter, folder.path("tarvik-cmd"));
  EXPECT_FALSE(platform::exists("Tarvik.ini"));  // the start-up writes nothing
}

// The line holds four fields split by '#'. The spaces around " Weg " survive, and the empty field
// between "##" gives an empty description.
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

// Both systems share one kit. The second start with the same program file fails, and its track
// name stays empty, which shows it stopped before reading Tarvik.ini.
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

// The process stands in a folder that no longer exists, so its name cannot be read, and start-up
// falls back to "./".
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

// Started in a folder whose name Windows-1252 cannot hold, the working
// folder's text names another folder ("?" for each such letter), here a
// decoy beside it. A conversion says so and touches neither folder.
TEST(StartUp, FolderOutsideWindows1252IsReportedAtTheConversion) {
  TempFolder folder;
  const std::string named = folder.root() + "/\xD0\x9F\xD1\x83\xD1\x82\xD1\x8C";  // Путь
  const Text decoy = folder.path("????");
  ASSERT_TRUE(std::filesystem::create_directory(named));
  ASSERT_TRUE(std::filesystem::create_directory(decoy));
  CurrentFolder here(folder.root());     // and back afterwards
  std::filesystem::current_path(named);  // a name no Windows-1252 text holds
  FakeKit kit;
  TarvikSystem system(kit);
  ASSERT_TRUE(startUp(system, folder.path("tarvik-e")));
  EXPECT_FALSE(system.workingFolderNamed());
  EXPECT_EQ(system.settings.MVERZEICHNIS, decoy + "/");
  FUMWANDLUNG(system);
  ASSERT_EQ(kit.boxes.size(), 1u);
  EXPECT_EQ(kit.boxes[0].message,
            "Der Pfad des Arbeitsordners enth\xE4lt Zeichen, die nicht verarbeitet werden "
            "k\xF6nnen: bitte das Programm in einem anderen Ordner starten");
  EXPECT_EQ(kit.boxes[0].title, "Fehlermeldung");
  // Neither folder gets a file, so the conversion stopped at the message box.
  EXPECT_TRUE(std::filesystem::is_empty(named));
  EXPECT_TRUE(std::filesystem::is_empty(decoy));
}

// The name is held as Windows-1252 text and made on disk through text::toUtf8. MVERZEICHNIS must
// come back as the same Windows-1252 text with "/" appended.
TEST(StartUp, FolderWithWindows1252LettersIsNamedAsItIs) {
  TempFolder folder;
  const Text named = folder.path(
      "\xDC"
      "bungen & 100% \x80");
  ASSERT_TRUE(std::filesystem::create_directory(text::toUtf8(named)));
  CurrentFolder here(named);
  FakeKit kit;
  TarvikSystem system(kit);
  ASSERT_TRUE(startUp(system, folder.path("tarvik-f")));
  EXPECT_TRUE(system.workingFolderNamed());
  EXPECT_EQ(system.settings.MVERZEICHNIS, named + "/");
}
