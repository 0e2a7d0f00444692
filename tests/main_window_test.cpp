/*
 * Checks the main window that defineMainWindow describes to a FakeKit: the window's name, title,
 * geometry and menu; the controls in order with their places, captions and spinner range; how the
 * text boxes and the spinner write back into system.settings; and what each menu entry does. SetUp
 * fills the run settings before defining the window, since the text boxes start from them. The
 * conversion command is countConversion, so choosing that entry only counts. runMainWindow is
 * checked separately in a temporary working folder.
 */
#include "main_window.h"

#include <gtest/gtest.h>

#include "fake_kit.h"
#include "temp_folder.h"

namespace {

// Counts calls of the conversion command given to defineMainWindow; it lives for the whole file,
// so the menu test resets it before counting.
int conversions = 0;
void countConversion(TarvikSystem&) { ++conversions; }

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    system.settings.MTRACKNAME = " Weg 1 ";
    system.settings.MTRACKAUTOR = "J\xFCrgen";
    system.settings.MPROJDB = "";  // the search is not under test here
    defineMainWindow(system, countConversion);
  }

  FakeKit kit;
  // Built from kit, so it has to be declared after it.
  TarvikSystem system{kit};
};

TEST_F(MainWindow, WindowTitleGeometryAndMenu) {
  ASSERT_EQ(kit.windows.size(), 1u);
  const kit::WindowSpec& window = kit.windows[0];
  EXPECT_EQ(window.name, "Win_1");
  EXPECT_EQ(window.title, "Erzeugen eines GPX-Tracks Version 1.2 Januar 2022");
  EXPECT_EQ((std::vector<int>{window.outer.column, window.outer.row, window.outer.width,
                              window.outer.height}),
            (std::vector<int>{0, 0, 700, 500}));
  std::vector<Text> menu;
  for (const kit::MenuPopup& popup : window.menu) {
    menu.push_back(popup.caption + ":");
    for (const kit::MenuEntry& entry : popup.entries) menu.push_back(entry.caption);
  }
  // Separators appear in the fake menu as entries with an empty caption.
  EXPECT_EQ(menu, (std::vector<Text>{"Datei:", "Shapefile ausw\xE4hlen",
                                     "Zieldatei (GPX) ausw\xE4hlen", "",
                                     "Konvertierung durchf\xFChren", "", "Programm Ende",
                                     "Hilfe:", "Hilfedatei lesen", "\xFC" "ber ..."}));
}

TEST_F(MainWindow, ControlsInOrderWithTheirPlacesAndCaptions) {
  struct Expected {
    Text name, kind, caption;
    int column, row, width, height;
  };
  const std::vector<Expected> expected = {
      {"Image_1", "image", "", 350, -15, 300, 150},
      {"Label_10", "label", "Name des Tracks ", 20, 120, 120, 24},
      {"LABEL_11", "label", "Autor           ", 20, 150, 120, 24},
      {"LABEL_12", "label", "Beschreibung    ", 20, 180, 120, 24},
      {"EDIT_10", "textbox", "", 150, 120, 500, 20},
      {"EDIT_11", "textbox", "", 150, 150, 500, 20},
      {"EDIT_12", "textbox", "", 150, 180, 500, 20},
      {"Label_1", "label", "Shapefile       ", 20, 240, 120, 24},
      {"Label_2", "label", "Zieldatei       ", 20, 280, 120, 24},
      {"Label_3", "label", "St\xFCtzpunkte     ", 20, 320, 120, 24},
      {"Label_4", "label", "min. Abstand [m]", 20, 360, 120, 24},
      {"SPINNER_1", "spinner", "", 150, 360, 60, 20},
  };
  std::vector<Text> names;
  for (const Expected& e : expected) names.push_back(e.name);
  EXPECT_EQ(kit.order, names);
  for (const Expected& e : expected) {
    const FakeKit::Control& c = kit.control(kMainWindow, e.name);
    EXPECT_EQ(c.kind, e.kind) << e.name;
    EXPECT_EQ(c.caption, e.caption) << e.name;
    // Every label caption is padded with blanks to 16 characters.
    if (c.kind == "label") {
      EXPECT_EQ(c.caption.size(), 16u) << e.name;
    }
    EXPECT_EQ(c.align, kit::Align::Left) << e.name;
    EXPECT_FALSE(c.bold) << e.name;
    EXPECT_EQ((std::vector<int>{c.at.column, c.at.row, c.at.width, c.at.height}),
              (std::vector<int>{e.column, e.row, e.width, e.height}))
        << e.name;
  }
  EXPECT_EQ(kit.control(kMainWindow, "Image_1").file, "KBHLOGO.jpg");
  const FakeKit::Control& spinner = kit.control(kMainWindow, "SPINNER_1");
  // The minimum distance spinner runs from 1 to 360 and starts at 4.
  EXPECT_EQ((std::vector<int>{spinner.minimum, spinner.maximum, spinner.number}),
            (std::vector<int>{1, 360, 4}));
}

// Values go into the settings exactly as typed, with blanks kept and an empty text stored as
// empty; nothing is trimmed.
TEST_F(MainWindow, TextBoxesStartFromAndWriteTheirRunSettings) {
  EXPECT_EQ(kit.control(kMainWindow, "EDIT_10").value, " Weg 1 ");
  EXPECT_EQ(kit.control(kMainWindow, "EDIT_11").value, "J\xFCrgen");
  EXPECT_EQ(kit.control(kMainWindow, "EDIT_12").value, "");
  kit.type(kMainWindow, "EDIT_10", "");
  kit.type(kMainWindow, "EDIT_11", "A");
  kit.type(kMainWindow, "EDIT_12", "  Rundweg  ");
  EXPECT_EQ(system.settings.MTRACKNAME, "");
  EXPECT_EQ(system.settings.MTRACKAUTOR, "A");
  EXPECT_EQ(system.settings.MTRACKDESC, "  Rundweg  ");
  kit.spin(kMainWindow, "SPINNER_1", 25);
  EXPECT_EQ(system.settings.MMINDISTANZ, 25);
}

// The first dialog answer goes to the shapefile entry and the second to the target entry, in the
// order the entries are chosen.
TEST_F(MainWindow, MenuEntriesRunTheirCommands) {
  conversions = 0;
  kit.menuEntry(kMainWindow, "Konvertierung durchf\xFChren").onSelect();
  EXPECT_EQ(conversions, 1);
  kit.menuEntry(kMainWindow, "\xFC" "ber ...").onSelect();
  ASSERT_EQ(kit.boxes.size(), 1u);
  EXPECT_TRUE(kit.boxes[0].plain);
  // The about box is plain, with an empty title and the version in its message.
  EXPECT_EQ(kit.boxes[0].title, "");
  EXPECT_NE(kit.boxes[0].message.find("Version 1.2"), Text::npos);
  kit.menuEntry(kMainWindow, "Hilfedatei lesen").onSelect();
  EXPECT_EQ(kit.boxes.back().title, "Horrormeldung");
  kit.dialogAnswers = {"/a/b.shp", "/a/b.gpx"};
  kit.menuEntry(kMainWindow, "Shapefile ausw\xE4hlen").onSelect();
  kit.menuEntry(kMainWindow, "Zieldatei (GPX) ausw\xE4hlen").onSelect();
  EXPECT_EQ(system.settings.MDATEI, "/a/b.shp");
  EXPECT_EQ(system.settings.MAUSDATEI, "/a/b.gpx");
}

TEST_F(MainWindow, ProgrammEndeReleasesAllWindowsWithNoTableOpen) {
  // In the fake kit, ending the program throws ProcessEnded; by then every window is released and
  // the work table is closed.
  EXPECT_THROW(kit.menuEntry(kMainWindow, "Programm Ende").onSelect(), ProcessEnded);
  EXPECT_TRUE(kit.windowsReleased);
  EXPECT_FALSE(system.table.isOpen());
}

TEST(MainWindowRun, ActivationWithTheRememberedFileShowsNoSearch) {
  TempFolder work;
  CurrentFolder current(work.root());
  FakeKit kit;
  TarvikSystem system{kit};
  system.settings.MPROJDB = "Tarvik.ini";  // an existing file: nothing to search
  // Creates the empty file in the current folder, which CurrentFolder has set to the temporary
  // folder.
  std::FILE* file = std::fopen("Tarvik.ini", "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // runMainWindow does not return normally here; it activates Win_1 once and ends with
  // ProcessEnded.
  EXPECT_THROW(runMainWindow(system, countConversion), ProcessEnded);
  EXPECT_EQ(kit.activated, std::vector<Text>{"Win_1"});
  EXPECT_FALSE(kit.isDefined(kMainWindow, "LABEL_20"));
}

}  // namespace
