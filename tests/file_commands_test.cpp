/*
 * Tests FDATEIAUSWAHL, FAUSGABE and FHILFE against FakeKit, which answers dialogs from a queued
 * list and records dialogs, message boxes, released controls and files handed to the opener. The
 * fixture sets MVERZEICHNIS to a temporary folder and makes every dialog move the current folder
 * elsewhere, so each case can check that the command returns to the working folder. A chosen path
 * is stored in the run settings and shown on a label of the main window. A cancelled dialog or a
 * refused path clears both.
 */
#include "file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fake_kit.h"
#include "platform/files.h"
#include "startup.h"
#include "temp_folder.h"

namespace {

class FileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    system.settings.MVERZEICHNIS = work.root() + "/";
    // The folder a dialog moves to lies outside the working folder, so a command that did not
    // change back would fail the currentFolder check.
    std::filesystem::create_directory(elsewhere.path("browsed"));
    // The user browses to another folder while the dialog is open.
    kit.onDialog = [this](const FakeKit::Dialog&) {
      platform::setCurrentFolder(elsewhere.path("browsed"));
    };
  }

  std::vector<int> geometry(const Text& name) {
    const kit::Geometry& at = kit.control(kMainWindow, name).at;
    return {at.column, at.row, at.width, at.height};
  }

  TempFolder work;
  TempFolder elsewhere;
  CurrentFolder current{work.root()};
  FakeKit kit;
  TarvikSystem system{kit};
};

// Each file command: its dialog, the path it stores and the label showing it.
TEST_F(FileCommands, DialogAndLabel) {
  struct Case {
    void (*command)(TarvikSystem&);
    Text kind, title, description, pattern, answer;
    Text RunSettings::*path;
    Text label;
    std::vector<int> geometry;
  };
  // Read against the field order, the source dialog has the title "Shapefiles", each type reads
  // "*.shp" with pattern "*.SHP", and its label sits at column 150, row 240, 500 wide and 30 high.
  // The target label is 24 high.
  const Case cases[] = {
      {FDATEIAUSWAHL,
       "open",
       "Shapefiles",
       "*.shp",
       "*.SHP",
       "/daten/wege.SHP",
       &RunSettings::MDATEI,
       "Label_8",
       {150, 240, 500, 30}},
      {FAUSGABE,
       "save",
       "GPX-Dateien",
       "*.gpx",
       "*.GPX",
       "/tracks/route",
       &RunSettings::MAUSDATEI,
       "label_9",
       {150, 280, 500, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    kit.dialogs.clear();
    kit.dialogAnswers = {c.answer};
    c.command(system);
    ASSERT_EQ(kit.dialogs.size(), 1u);
    const FakeKit::Dialog& dialog = kit.dialogs[0];
    EXPECT_EQ(dialog.kind, c.kind);
    EXPECT_EQ(dialog.title, c.title);
    // The dialog opens in MVERZEICHNIS exactly as stored, trailing slash included.
    EXPECT_EQ(dialog.folder, work.root() + "/");
    ASSERT_EQ(dialog.types.size(), 2u);
    for (const kit::FileType& type : dialog.types) {
      EXPECT_EQ(type.description, c.description);
      EXPECT_EQ(type.pattern, c.pattern);
    }
    // path is a pointer to a member of RunSettings, so one loop checks MDATEI for the source and
    // MAUSDATEI for the target.
    EXPECT_EQ(system.settings.*c.path, c.answer);
    const FakeKit::Control& label = kit.control(kMainWindow, c.label);
    EXPECT_EQ(label.caption, c.answer);
    EXPECT_EQ(label.align, kit::Align::Right);
    EXPECT_TRUE(label.bold);
    EXPECT_EQ(geometry(c.label), c.geometry);
    EXPECT_EQ(platform::currentFolder(), work.root());
  }
}

// Run twice, the second time cancelled: one label, empty, and the earlier
// choice is gone.
TEST_F(FileCommands, CancelAfterAChoiceEmptiesPathAndLabel) {
  struct Case {
    void (*command)(TarvikSystem&);
    Text RunSettings::*path;
    Text label;
  };
  for (const Case& c : {Case{FDATEIAUSWAHL, &RunSettings::MDATEI, "LABEL_8"},
                        Case{FAUSGABE, &RunSettings::MAUSDATEI, "LABEL_9"}}) {
    // The first answer makes a choice; the empty second answer stands for a cancelled dialog.
    kit.dialogAnswers = {"/daten/erste.datei", ""};
    c.command(system);
    c.command(system);
    EXPECT_EQ(system.settings.*c.path, "");
    EXPECT_EQ(kit.control(kMainWindow, c.label).caption, "");
    // Over both runs exactly one control is released, the label the first choice made.
    EXPECT_EQ(kit.released, std::vector<Text>{c.label});
    kit.released.clear();
  }
}

// A choice the conversion could not carry to its file is refused with one
// message and counts as cancelled; everything else goes through as chosen.
TEST_F(FileCommands, PathsThatCouldNameAnotherFileAreRefused) {
  const Text refused =
      "Der Pfad enth\xE4lt Zeichen, die nicht verarbeitet werden k\xF6nnen: bitte Datei "
      "umbenennen oder verschieben";
  struct Case {
    void (*command)(TarvikSystem&);
    std::optional<Text> answer;  // nothing: Windows-1252 cannot hold the path
    Text stored;
  };
  // Each case first stores /daten/vorher.shp, so an empty result shows that a refusal also clears
  // the earlier choice. For the source, a "*" or "?" in the file name is refused while a "?" in a
  // folder name passes. The target accepts "?". Both commands refuse a path that has no
  // Windows-1252 form.
  const Case cases[] = {
      {FDATEIAUSWAHL, std::nullopt, ""},
      {FDATEIAUSWAHL, "/daten/we*ge.shp", ""},
      {FDATEIAUSWAHL, "/daten/weg?.shp", ""},
      {FDATEIAUSWAHL, "/daten?/M\xFCller & 100% \x80 ^\"x\".shp",
       "/daten?/M\xFCller & 100% \x80 ^\"x\".shp"},
      {FAUSGABE, std::nullopt, ""},
      {FAUSGABE, "/tracks/wo?.gpx", "/tracks/wo?.gpx"},
      {FAUSGABE,
       "/tracks/Stra\xDF"
       "e.gpx",
       "/tracks/Stra\xDF"
       "e.gpx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.value_or("(not Windows-1252)"));
    kit.boxes.clear();
    kit.dialogAnswers = {"/daten/vorher.shp", c.answer};
    c.command(system);
    c.command(system);
    const bool isSource = c.command == FDATEIAUSWAHL;
    EXPECT_EQ(isSource ? system.settings.MDATEI : system.settings.MAUSDATEI, c.stored);
    EXPECT_EQ(kit.control(kMainWindow, isSource ? "LABEL_8" : "LABEL_9").caption, c.stored);
    // A refusal shows exactly one box, even though the command ran twice and only the second
    // answer was refused.
    if (c.stored.empty()) {
      ASSERT_EQ(kit.boxes.size(), 1u);
      EXPECT_EQ(kit.boxes[0].message, refused);
      EXPECT_EQ(kit.boxes[0].title, "Fehlermeldung");
    } else {
      EXPECT_TRUE(kit.boxes.empty());
    }
    EXPECT_EQ(platform::currentFolder(), work.root());
  }
}

TEST_F(FileCommands, HelpFileOpensWithTheDefaultProgram) {
  ASSERT_TRUE(platform::writeWholeFile(work.path("Tarvik_Hilfe.pdf"), "%PDF-1.4"));
  FHILFE(system);
  EXPECT_EQ(kit.executed, std::vector<Text>{work.root() + "/Tarvik_Hilfe.pdf"});
  EXPECT_TRUE(kit.boxes.empty());
}

TEST_F(FileCommands, HelpFileMissingOrAFolderIsReported) {
  // A folder named like the help file counts as missing, and the first pass uses a working folder
  // with no such entry at all.
  std::filesystem::create_directory(work.path("Tarvik_Hilfe.pdf"));
  for (const Text& folder : {elsewhere.root() + "/", work.root() + "/"}) {
    kit.boxes.clear();
    system.settings.MVERZEICHNIS = folder;
    FHILFE(system);
    ASSERT_EQ(kit.boxes.size(), 1u) << folder;
    EXPECT_EQ(kit.boxes[0].message, "Die Hilfedatei fehlt!");
    EXPECT_EQ(kit.boxes[0].title, "Horrormeldung");
    EXPECT_FALSE(kit.boxes[0].plain);
  }
  EXPECT_TRUE(kit.executed.empty());
}

// Started in a folder that Windows-1252 cannot name, beside the decoy that
// its lossy name names: help says so rather than open the decoy's file, and
// the way back after a dialog leads into the folder itself.
TEST(FileCommandsInAnUnnamedFolder, HelpSaysSoAndTheWayBackIsExact) {
  namespace fs = std::filesystem;
  TempFolder folder;
  const std::string named = folder.root() + "/\xD0\x9F\xD1\x83\xD1\x82\xD1\x8C";  // Путь
  // The decoy's name is the folder's name with each of its four letters turned into "?", which
  // startUp stores as MVERZEICHNIS, as line checks below confirm.
  const Text decoy = folder.path("????");
  ASSERT_TRUE(fs::create_directory(named));
  ASSERT_TRUE(fs::create_directory(decoy));
  std::ofstream(named + "/Tarvik_Hilfe.pdf") << "%PDF-1.4";
  ASSERT_TRUE(platform::writeWholeFile(decoy + "/Tarvik_Hilfe.pdf", "%PDF-1.4"));
  CurrentFolder here(folder.root());  // and back afterwards
  fs::current_path(named);
  FakeKit kit;
  TarvikSystem system(kit);
  ASSERT_TRUE(startUp(system, folder.path("tarvik-h")));
  ASSERT_EQ(system.settings.MVERZEICHNIS, decoy + "/");

  FHILFE(system);
  EXPECT_TRUE(kit.executed.empty());
  ASSERT_EQ(kit.boxes.size(), 1u);
  EXPECT_EQ(kit.boxes[0].message,
            "Der Pfad des Arbeitsordners enth\xE4lt Zeichen, die nicht verarbeitet werden "
            "k\xF6nnen: bitte das Programm in einem anderen Ordner starten");
  EXPECT_EQ(kit.boxes[0].title, "Fehlermeldung");

  // Each dialog now moves to the parent. Afterwards the operating system's current folder must be
  // the named folder itself, not the decoy that the stored setting spells.
  kit.onDialog = [&](const FakeKit::Dialog&) { platform::setCurrentFolder(folder.root()); };
  for (void (*command)(TarvikSystem&) : {FDATEIAUSWAHL, FAUSGABE}) {
    kit.dialogAnswers = {Text("/daten/wege.shp")};
    command(system);
    EXPECT_EQ(platform::osCurrentFolder(), named);
  }
}

}  // namespace
