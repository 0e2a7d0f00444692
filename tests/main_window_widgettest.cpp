/*
 * Drives the main window through the real Qt kit. Widgets are looked up by control name, menu
 * entries are triggered as QActions, and message boxes are answered through whenModal, whose
 * report on stderr is captured. The plain fixture runs in the build's workdir, which holds the
 * logo. The converting fixture runs in a temporary folder with FUMWANDLUNG as the command, so
 * Tarvik.ini, Tarvik.dbf and the batch are read and written there. Tests that end the process use
 * EXPECT_EXIT, because Programm Ende, the close box and FENDE exit with code 0.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "gpx_check.h"
#include "kit/qt_kit.h"
#include "main_window.h"
#include "modal_answer.h"
#include "platform/files.h"
#include "point_shapefile.h"
#include "proj_locator.h"
#include "table_files.h"
#include "temp_folder.h"

namespace {

// Conversion command of the plain fixture: choosing the conversion entry has no effect.
void noConversion(TarvikSystem&) {}

// The main window built by the real kit in the working folder that the
// build makes (with the logo in it).
class RealMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    system.settings.MTRACKNAME = " Weg 1 ";
    system.settings.MPROJDB = "KBHLOGO.jpg";  // an existing file: no search at start
    defineMainWindow(system, conversion);
  }

  // The window's top-level widget; the menu helpers and the checks that the window survived a
  // conversion go through it.
  QMainWindow* frame() { return qobject_cast<QMainWindow*>(kit.widget(kMainWindow)); }

  // Searches every popup of the menu bar for an entry with exactly this caption; if none matches,
  // it records a failure and returns null.
  QAction* menuAction(const QString& caption) {
    for (QAction* popup : frame()->menuBar()->actions())
      for (QAction* entry : popup->menu()->actions())
        if (entry->text() == caption) return entry;
    ADD_FAILURE() << "no menu entry " << caption.toStdString();
    return nullptr;
  }

  // Chooses the menu entry, answers the box it shows, and tells what the
  // box said.
  std::string boxOfMenuEntry(const char* entry) {
    // The answer is registered before the trigger, because the entry's box is shown while
    // trigger() is still running.
    whenModal(reportAndAccept);
    // reportAndAccept writes what the box said to stderr, so stderr is captured around the trigger
    // and returned.
    testing::internal::CaptureStderr();
    menuAction(QString::fromUtf8(entry))->trigger();
    return testing::internal::GetCapturedStderr();
  }

  // Shows the window as the start does and runs `then` in its message loop.
  [[noreturn]] void activateAndThen(std::function<void()> then) {
    QTimer::singleShot(50, then);
    kit.activate(kMainWindow);
  }

  // Declared first, so the working folder is current before the kit and the system are built.
  CurrentFolder current{Text(TARVIK_BINARY_DIR) + "/workdir"};
  kit::QtKit kit;
  TarvikSystem system{kit};
  // The converting fixture replaces this before SetUp hands it to defineMainWindow.
  ConversionCommand conversion = noConversion;
};

// The window with its real conversion command, working in a folder of its
// own.
class RealMainWindowConverting : public RealMainWindow {
 protected:
  // The command and MVERZEICHNIS are set before the base SetUp, because defineMainWindow takes the
  // command at that point.
  void SetUp() override {
    conversion = FUMWANDLUNG;
    system.settings.MVERZEICHNIS = work.root() + "/";
    RealMainWindow::SetUp();
  }

  TempFolder work;
  // Built after work, so the folder exists when it becomes current; this makes work, not workdir,
  // the folder that conversions run in.
  CurrentFolder inWork{work.root()};
};

TEST_F(RealMainWindow, TitleAndMenuAsTheUserSeesThem) {
  EXPECT_EQ(frame()->windowTitle(), "Erzeugen eines GPX-Tracks Version 1.2 Januar 2022");
  QStringList seen;
  for (QAction* popup : frame()->menuBar()->actions()) {
    seen << popup->text() + ":";
    for (QAction* entry : popup->menu()->actions())
      seen << (entry->isSeparator() ? QString("-") : entry->text());
  }
  // Separators are shown here as "-".
  EXPECT_EQ(seen, (QStringList{"Datei:", QString::fromUtf8("Shapefile auswählen"),
                               QString::fromUtf8("Zieldatei (GPX) auswählen"), "-",
                               QString::fromUtf8("Konvertierung durchführen"), "-", "Programm Ende",
                               "Hilfe:", "Hilfedatei lesen", QString::fromUtf8("über ...")}));
}

TEST_F(RealMainWindow, ControlsShowTheRunSettingsAndWriteThemBack) {
  // Names are matched regardless of case: label_3 and edit_10 here, EDIT_10 and IMAGE_1 in other
  // tests.
  EXPECT_EQ(qobject_cast<QLabel*>(kit.widget(kMainWindow, "label_3"))->text(),
            QString::fromUtf8("Stützpunkte     "));
  auto* name = qobject_cast<QLineEdit*>(kit.widget(kMainWindow, "edit_10"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), " Weg 1 ");
  // Puts the cursor at the end so that Backspace removes the trailing blank; the edit writes
  // MTRACKNAME at once, without trimming.
  name->end(false);
  QTest::keyClick(name, Qt::Key_Backspace);
  EXPECT_EQ(system.settings.MTRACKNAME, " Weg 1");
  auto* spinner = qobject_cast<QSpinBox*>(kit.widget(kMainWindow, "spinner_1"));
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ((std::vector<int>{spinner->minimum(), spinner->maximum(), spinner->value()}),
            (std::vector<int>{1, 360, 4}));
  // One step up from 4 gives 5, written straight into MMINDISTANZ.
  spinner->stepUp();
  EXPECT_EQ(system.settings.MMINDISTANZ, 5);
}

TEST_F(RealMainWindow, LogoFillsTheAreaWithItsAspectRatio) {
  auto* image = qobject_cast<QLabel*>(kit.widget(kMainWindow, "IMAGE_1"));
  ASSERT_NE(image, nullptr);
  ASSERT_FALSE(image->pixmap().isNull());
  EXPECT_EQ(image->pixmap().size(), QSize(300, 150));  // the logo is 2:1
  // The geometry keeps the row of -15 from the definition, so the logo starts above its parent's
  // top edge.
  EXPECT_EQ(image->geometry(), QRect(350, -15, 300, 150));
}

TEST_F(RealMainWindow, ShownAtTheScreenCornerAndProgrammEndeEndsWithExitCode0) {
  // The callback prints the frame's outer geometry to stderr, which EXPECT_EXIT matches as a
  // regex, and then ends the program through the menu.
  EXPECT_EXIT(activateAndThen([this] {
                const QRect outer = frame()->frameGeometry();
                std::fprintf(stderr, "outer=%d,%d %dx%d\n", outer.x(), outer.y(), outer.width(),
                             outer.height());
                menuAction("Programm Ende")->trigger();
              }),
              ::testing::ExitedWithCode(0), "outer=0,0 700x500");
}

TEST_F(RealMainWindow, CloseBoxEndsWithExitCode0) {
  // An empty regex accepts any stderr output, so only the exit code is checked.
  EXPECT_EXIT(activateAndThen([this] { frame()->close(); }), ::testing::ExitedWithCode(0), "");
}

TEST_F(RealMainWindow, AboutIsAPlainBox) {
  const std::string report = boxOfMenuEntry("über ...");
  // The about box reports an empty title and icon 0.
  EXPECT_NE(report.find("title=[] icon=0 text=[Erzeugen eines GPX-Tracks"), std::string::npos)
      << report;
}

// The offer of proj.db files on the real window: a line chosen with the
// mouse is taken by OK, which removes the label, the list and the button.
TEST_F(RealMainWindow, OkTakesTheChosenHitAndRemovesTheOffer) {
  // Two folders that each hold a proj.db give two hits to offer.
  TempFolder tree;
  for (const char* folder : {"a", "b"}) {
    std::filesystem::create_directory(tree.path(folder));
    ASSERT_TRUE(platform::writeWholeFile(tree.path(Text(folder) + "/proj.db"), "sqlite"));
  }
  system.settings.MPROJDB = " ";
  // With MPROJDB set to a blank, FPROJPATH searches below tree.root() and shows the hits as
  // LABEL_20, LIST_1 and BUTTON_20.
  FPROJPATH(system, tree.root());
  auto* list = qobject_cast<QListWidget*>(kit.widget(kMainWindow, "LIST_1"));
  ASSERT_NE(list, nullptr);
  // MADATEILISTE holds the hits in list order, so index 1 is the line clicked below.
  const Text second = system.settings.MADATEILISTE.at(1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(1)).center());
  // Clicking the second line stores its 1-based number right-aligned in ten characters: nine
  // blanks and "2".
  EXPECT_EQ(system.settings.MVALUE, "         2");
  auto* ok = qobject_cast<QPushButton*>(kit.widget(kMainWindow, "BUTTON_20"));
  ASSERT_NE(ok, nullptr);
  QTest::mouseClick(ok, Qt::LeftButton);
  // The offer's widgets are removed by deferred deletion, so pending deletes are flushed before
  // checking that they are gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(system.settings.MPROJDB, second);
  for (const char* name : {"LABEL_20", "LIST_1", "BUTTON_20"})
    EXPECT_FALSE(kit.isDefined(kMainWindow, name)) << name;
  // Also checks at Qt level that no list widget is left in the central widget.
  EXPECT_TRUE(frame()->centralWidget()->findChildren<QListWidget*>().isEmpty());
}

// A source in degrees: the box of the refusal, and the window stays without
// the batch having run.
TEST_F(RealMainWindowConverting, ASourceInDegreesIsRefusedAndTheWindowStays) {
  // A metric point shapefile, then a copy of it reprojected to EPSG:4326 in degrees, which becomes
  // the source.
  ASSERT_TRUE(makePointShapefile(work.path("metrisch.shp"), walkPoints(12)));
  ASSERT_TRUE(
      copyShapefile(work.path("metrisch.shp"), work.path("grad.shp"), {"-t_srs", "EPSG:4326"}));
  system.settings.MDATEI = work.path("grad.shp");
  const std::string report = boxOfMenuEntry("Konvertierung durchführen");
  EXPECT_NE(report.find("box title=[Fehlermeldung] icon=1 text=[Das Shapefile hat geographische "
                        "Koordinaten (Grad). Bitte ein Shapefile in einem projizierten "
                        "Koordinatensystem mit Metern wählen, z. B. UTM.]"),
            std::string::npos)
      << report;
  // The window survives and Tarvik.ini exists, but csverzeugen.bat was never written, so the
  // refusal comes before the batch.
  EXPECT_NE(frame(), nullptr);
  EXPECT_TRUE(platform::isPlainFile("Tarvik.ini"));
  EXPECT_FALSE(platform::exists("csverzeugen.bat"));
}

// The route of 12 points at 48.7° N through the real window and the real
// converter, after a finished run in UTM: in Mercator and Plate Carrée it
// is refused and no target is written; in the systems made for the region,
// and in Web Mercator near the equator, it converts.
TEST_F(RealMainWindowConverting, OnlyTheProjectionsThatStretchTheRouteAreRefused) {
  // The batch runs through the configured command interpreter, and the system's proj.db is named
  // for the source check and the converter.
  system.osCommandInterpreter = TARVIK_COMMAND_INTERPRETER;
  system.settings.MPROJDB = "/usr/share/proj/proj.db";
  // Each conversion needs an empty work table in the working folder.
  table_files::create("Tarvik.dbf", table_files::workTableFields());
  ASSERT_TRUE(makePointShapefile(work.path("utm48.shp"), walkPointsAt(12, kNorthingAt48_7)));
  ASSERT_TRUE(makePointShapefile(work.path("utm4.shp"), walkPointsAt(12, kNorthingAt4)));
  struct Case {
    std::string srs;
    const char* utm;      // the route it is made from
    const char* percent;  // of the refusal; none where it converts
  };
  // percent is the distortion the refusal reports at the route: 52 or 51 for the three world
  // projections at 48.7° N, none for the regional systems, and none for EPSG:3857 built from the
  // utm4 route.
  const Case cases[] = {
      {"EPSG:25832", "utm48", nullptr}, {"EPSG:3857", "utm48", "52"},
      {"EPSG:3395", "utm48", "51"},     {"EPSG:32662", "utm48", "52"},
      {"EPSG:3035", "utm48", nullptr},  {"EPSG:31467", "utm48", nullptr},
      {"EPSG:2056", "utm48", nullptr},  {"EPSG:28992", "utm48", nullptr},
      {"EPSG:3857", "utm4", nullptr},
  };
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.srs + " from " + c.utm);
    // Each case gets its own quelleN source and target, so files left by one case cannot satisfy
    // the next case's checks.
    const Text name = "quelle" + std::to_string(++made);
    ASSERT_TRUE(copyShapefile(work.path(Text(c.utm) + ".shp"), work.path(name + ".shp"),
                              {"-t_srs", c.srs}));
    system.settings.MDATEI = work.path(name + ".shp");
    system.settings.MAUSDATEI = work.path(name + ".gpx");
    const std::string report = boxOfMenuEntry("Konvertierung durchführen");
    const std::string box =
        c.percent ? "box title=[Fehlermeldung] icon=1 text=[Das Koordinatensystem des "
                    "Shapefiles verzerrt Entfernungen am Ort der Punkte um etwa " +
                        std::string(c.percent) +
                        " % (z. B. Mercator). Bitte ein Shapefile in einem projizierten "
                        "Koordinatensystem mit Metern wählen, z. B. UTM.]"
                  : "box title=[Fertigmeldung] icon=1 text=[Konvertierung erfolgt - bitte Daten "
                    "prüfen]";
    EXPECT_NE(report.find(box), std::string::npos) << report;
    EXPECT_NE(frame(), nullptr);
    // The target exists exactly when no refusal was expected.
    EXPECT_EQ(platform::isPlainFile(system.settings.MAUSDATEI), !c.percent);
  }
}

// Real routes through the real window and the real converter, with a track
// name typed into the window: each converts whole, or, with STOP beside
// START in its segment, is refused without a target.
TEST_F(RealMainWindowConverting, RealRoutesConvertWhole) {
  system.osCommandInterpreter = TARVIK_COMMAND_INTERPRETER;
  system.settings.MPROJDB = "/usr/share/proj/proj.db";
  table_files::create("Tarvik.dbf", table_files::workTableFields());
  // The name is typed as key events that carry text with Qt::Key_unknown, so characters without a
  // key code still reach the edit and its write-back.
  auto* name = qobject_cast<QLineEdit*>(kit.widget(kMainWindow, "EDIT_10"));
  name->clear();
  for (const QChar character : QString::fromUtf8("\xC5\x81\xC3\xB3"
                                                 "d\xC5\xBA")) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
    QApplication::sendEvent(name, &key);
  }
  struct Case {
    const char* what;
    std::function<bool(const std::string& shp)> make;
    const char* count;  // LABEL_5
    std::size_t trackPoints;
  };
  // Turns a route and a coordinate system into a shapefile maker for the case table.
  const auto in = [](std::vector<ShapePoint> route, std::string srs) {
    return [route, srs](const std::string& shp) { return makeShapefileIn(shp, route, srs); };
  };
  // count is the number LABEL_5 shows and trackPoints the number of points in the GPX. For most
  // routes the track has one point fewer than the count. The 3 m route keeps 99 of 200. The
  // STOP-beside-START route keeps none, which is the refusal case.
  const Case cases[] = {
      {"loop in 3310", in(loopAround(-120.005, 38.9, 840, 400, 2), "EPSG:3310"), "400", 399},
      {"across -96 deg in 5070", in(lineEast(-96.01, 44.5, 200, 10), "EPSG:5070"), "200", 199},
      {"Perth in 3577", in(lineEast(115.85, -31.95, 400, 10), "EPSG:3577"), "400", 399},
      {"Costa Rica in 3857", in(lineEast(-84.09, 9.93, 400, 10), "EPSG:3857"), "400", 399},
      {"a point without position",
       [](const std::string& shp) {
         return makeWktShapefile(shp,
                                 eastwardRows(
                                     400, [](int) { return ""; }, 7),
                                 "POINTZ");
       },
       "399", 398},
      {"Greenwich in 27700", in(lineEast(-0.01, 51.4769, 200, 10), "EPSG:27700"), "200", 199},
      {"the equator in 32637", in(lineNorth(39.0, -0.005, 200, 10), "EPSG:32637"), "200", 199},
      {"3 m apart",
       [](const std::string& shp) { return makePointShapefile(shp, eastwardPoints(200, 3)); },
       "200", 99},
      {"marks with quotes",
       [](const std::string& shp) {
         return makeWktShapefile(shp, eastwardRows(400, marksWithQuotes), "POINTZ");
       },
       "400", 399},
      {"round trail, STOP in its own segment", in(roundTrailWithStopBesideStart(2), "EPSG:25832"),
       "60", 59},
      {"round trail, STOP beside START", in(roundTrailWithStopBesideStart(1), "EPSG:25832"), "60",
       0},
  };
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Text source = work.path("quelle" + std::to_string(++made));
    ASSERT_TRUE(c.make(source + ".shp"));
    system.settings.MDATEI = source + ".shp";
    system.settings.MAUSDATEI = source + ".gpx";
    const std::string report = boxOfMenuEntry("Konvertierung durchführen");
    const std::string box =
        c.trackPoints ? "box title=[Fertigmeldung] icon=1 text=[Konvertierung erfolgt - bitte "
                        "Daten prüfen]"
                      : "box title=[Fehlermeldung] icon=1 text=[Der Track enthält weniger als "
                        "zwei Punkte, bitte Quelldaten prüfen! Liegt der STOP-Punkt neben dem "
                        "START-Punkt, bitte ihm eine eigene Segmentnummer geben.]";
    EXPECT_NE(report.find(box), std::string::npos) << report;
    EXPECT_NE(frame(), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(kit.widget(kMainWindow, "LABEL_5"))->text(), c.count);
    // ausgabe.gpx is checked in every case, refused ones included: it must hold the typed name and
    // the expected number of track points, which is zero after a refusal.
    const Text gpx = platform::readWholeFile("ausgabe.gpx").value_or("");
    EXPECT_EQ(trackPoints(gpx).size(), c.trackPoints);
    EXPECT_NE(gpx.find("<name>\xC3\xB3"
                       "d</name>"),
              Text::npos);
    // After a finished run the target is a copy of ausgabe.gpx; after a refusal no target exists.
    EXPECT_EQ(platform::readWholeFile(system.settings.MAUSDATEI),
              c.trackPoints ? std::optional<Text>(gpx) : std::nullopt);
  }
  // After all cases, Tarvik.ini holds the track name in the form the program stores there, then
  // ###, then the proj.db path.
  EXPECT_EQ(platform::readWholeFile("Tarvik.ini").value_or(""),
            "\xF3"
            "d###/usr/share/proj/proj.db");
}

// "Programm Ende" with the work table left open: the pending change is
// written before the process ends.
TEST(RealMainWindowEnd, ProgrammEndeCommitsTheOpenTableFirst) {
  // The folder is created if it is missing and made current, so the table's relative name resolves
  // inside it.
  const Text folder = Text(TARVIK_BINARY_DIR) + "/tests/fende";
  std::filesystem::create_directories(folder);
  CurrentFolder current(folder);
  table_files::createFilled("Tarvik.dbf", table_files::workTableFields(),
                            "1,START,560000,5930000,1,9.9,53.5\r\n");
  kit::QtKit kit;
  TarvikSystem system(kit);
  // The write happens in the child process that EXPECT_EXIT runs, so it is only on disk if FENDE
  // commits the open table before exiting; the parent then reopens the table to read the value.
  EXPECT_EXIT(
      {
        system.table.open("Tarvik");
        system.table.goTo(1);
        system.table.write("ANZAHL", 7);
        FENDE(system);
      },
      ::testing::ExitedWithCode(0), "");
  WorkTable table;
  table.open("Tarvik");
  table.goTo(1);
  EXPECT_EQ(table.number("ANZAHL"), 7);
}

}  // namespace

// The tests run through runWidgetTests instead of a default gtest main.
int main(int argc, char* argv[]) { return runWidgetTests(argc, argv); }
