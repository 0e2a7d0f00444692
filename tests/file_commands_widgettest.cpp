// The source, target and help commands on the real kit: real dialogs on
// real files, and the desktop's opener as a stand-in that records what it
// is handed.
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "conversion_batch.h"
#include "file_commands.h"
#include "kit/qt_kit.h"
#include "modal_answer.h"
#include "platform/files.h"
#include "point_shapefile.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

const char* const kFolder = "\xD0\x9C\xD0\xB0\xD1\x80\xD1\x88\xD1\x80\xD1\x83\xD1\x82";  // Маршрут
const char* const kName = "\xD0\x9F\xD1\x83\xD1\x82\xD1\x8C";                            // Путь

class RealFileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    kit.defineWindow({kMainWindow, "Titel", {0, 0, 700, 500}, {}, {}});
    system.settings.MVERZEICHNIS = work.root() + "/";
  }

  // Types the path into the dialog's name field and presses Return; then,
  // when one is expected, notes the message box that follows and closes it.
  void answerDialogWith(const std::string& path, bool boxFollows) {
    whenModal([this, path, boxFollows](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      if (boxFollows)
        whenModal([this](QWidget* box) {
          auto* message = qobject_cast<QMessageBox*>(box);
          ASSERT_NE(message, nullptr);
          boxes << message->windowTitle() + "|" + message->text();
          message->accept();
        });
      auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(field, nullptr);
      field->setText(QString::fromStdString(path));
      QTest::keyClick(field, Qt::Key_Return);
    });
  }

  Text label(const Text& name) {
    auto* shown = qobject_cast<QLabel*>(kit.widget(kMainWindow, name));
    return shown ? text::fromUtf8(shown->text().toStdString()) : "(none)";
  }

  TempFolder work, sources;
  CurrentFolder current{work.root()};
  kit::QtKit kit;
  TarvikSystem system{kit};
  QStringList boxes;
};

const QString kRefused = QString::fromUtf8(
    "Fehlermeldung|Der Pfad enth\xC3\xA4lt Zeichen, die nicht verarbeitet werden k\xC3\xB6nnen: "
    "bitte Datei umbenennen oder verschieben");

// A shapefile in a folder with a Cyrillic name, and beside it a decoy whose
// name matches what "?" for every Cyrillic letter would match.
TEST_F(RealFileCommands, PathsOutsideWindows1252AreRefusedInBothDialogs) {
  const std::string folder = sources.root() + "/" + kFolder;
  fs::create_directory(folder);
  const std::string chosen = folder + "/" + kName + ".shp";
  ASSERT_TRUE(makePointShapefile(chosen, walkPoints(12)));
  ASSERT_TRUE(makePointShapefile(folder + "/wege.shp", walkPoints(15)));

  answerDialogWith(chosen, true);
  FDATEIAUSWAHL(system);
  EXPECT_EQ(boxes, QStringList{kRefused});
  EXPECT_EQ(system.settings.MDATEI, "");
  EXPECT_EQ(label("LABEL_8"), "");
  EXPECT_EQ(platform::currentFolder(), work.root());
  // So the batch copies nothing, and the decoy is never converted.
  writeConversionBatch(system.settings);
  EXPECT_NE(platform::readWholeFile("csverzeugen.bat").value_or("").find("xcopy \".???\""),
            Text::npos);

  boxes.clear();
  answerDialogWith(folder + "/" + kName + ".gpx", true);
  FAUSGABE(system);
  EXPECT_EQ(boxes, QStringList{kRefused});
  EXPECT_EQ(system.settings.MAUSDATEI, "");
  EXPECT_EQ(label("LABEL_9"), "");
}

TEST_F(RealFileCommands, PathsWindows1252HoldsGoThroughAsChosen) {
  // The dialog opens in that folder, so only the file's name is typed: its
  // name field would read double quotes as a list of names.
  const std::string folder = sources.root() + "/M\xC3\xBCller & 100% ^ \"x\" \xE2\x82\xAC";
  fs::create_directory(folder);
  ASSERT_TRUE(makePointShapefile(folder + "/Stra\xC3\x9F"
                                          "e.shp",
                                 walkPoints(12)));
  system.settings.MVERZEICHNIS = text::fromUtf8(folder) + "/";
  answerDialogWith(
      "Stra\xC3\x9F"
      "e.shp",
      false);
  FDATEIAUSWAHL(system);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(system.settings.MDATEI, text::fromUtf8(folder) +
                                        "/Stra\xDF"
                                        "e.shp");
  EXPECT_EQ(label("LABEL_8"), system.settings.MDATEI);
}

// Started at the root, the working folder is "//"; Qt reads a leading "//"
// as a network share. The dialogs and the opener get the folder itself.
TEST_F(RealFileCommands, DoubledRootSeparatorNamesTheLocalFolder) {
  system.settings.MVERZEICHNIS = "/" + work.root() + "/";
  QString shownFolder;
  whenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    shownFolder = dialog->directory().absolutePath();
    dialog->reject();
  });
  FDATEIAUSWAHL(system);
  EXPECT_EQ(shownFolder, QString::fromStdString(work.root()));
}

// The help file reaches the desktop's opener (found on PATH, here a stand-in
// that records what it is handed) as a local file. The offscreen platform
// has no opener; the build runs this test once more in an X session.
TEST_F(RealFileCommands, HelpAtTheRootReachesTheOpenerAsALocalFile) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X session";
  system.settings.MVERZEICHNIS = "/" + work.root() + "/";
  TempFolder bin;
  const std::string record = bin.path("handed");
  ASSERT_TRUE(platform::writeWholeFile(bin.path("xdg-open"),
                                       "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + record +
                                           ".part\" && "
                                           "mv \"" +
                                           record + ".part\" \"" + record + "\"\n"));
  fs::permissions(bin.path("xdg-open"), fs::perms::owner_all);
  const std::string path = std::getenv("PATH");
  ::setenv("PATH", (bin.root() + ":" + path).c_str(), 1);
  ASSERT_TRUE(platform::writeWholeFile(work.path("Tarvik_Hilfe.pdf"), "%PDF-1.4"));
  FHILFE(system);
  const bool handed = QTest::qWaitFor([&] { return fs::exists(record); }, 10000);
  ::setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(handed);
  EXPECT_EQ(platform::readWholeFile(record).value_or(""),
            "file://" + work.root() + "/Tarvik_Hilfe.pdf\n");
}

}  // namespace

int main(int argc, char* argv[]) { return runWidgetTests(argc, argv); }
