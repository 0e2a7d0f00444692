/*
 * Tests kit::QtKit on real Qt widgets. Window and control names match in any case, and controls
 * sit in the main window's central widget in Arial 9. Text crosses the boundary as Windows-1252
 * and is shown as Unicode. Text boxes, spinners and list boxes report changes through their
 * handlers. Modal message boxes and file dialogs are answered by callbacks given to whenModal
 * before the call that opens them. QtKitEnd runs the process-ending paths as death tests that
 * expect exit code 0. The program's own main hands the tests to runWidgetTests.
 */
#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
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

#include "kit/blank_wrapped_label.h"
#include "kit/qt_kit.h"
#include "modal_answer.h"
#include "platform/files.h"
#include "runtime_error.h"
#include "temp_folder.h"

namespace {

const Text kWin = "Win_1";

class QtKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 700 × 500 window with a single "Datei" menu. The menu bar pushes the central widget down,
    // which the geometry test checks.
    kit.defineWindow({kWin, "Titel", {0, 0, 700, 500}, {{"Datei", {{"Ende", {}}}}}, {}});
  }

  template <typename Widget>
  Widget* find(const Text& name) {
    // Records a failure naming the control when it is missing or of another widget class.
    auto* widget = qobject_cast<Widget*>(kit.widget(kWin, name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  kit::QtKit kit;
};

TEST_F(QtKitTest, NamesMatchWithoutRegardToCaseAndAreFreeAtOnceWhenReleased) {
  kit.defineLabel(kWin, {"LABEL_20", {150, 210, 500, 24}, "erst"});
  kit.defineButton(kWin, {"BUTTON_20", {550, 380, 100, 50}, "OK", {}});
  kit.defineListBox(kWin, {"LIST_1", {150, 240, 500, 120}, {}, 0, {}});
  // Window and control names are given here in cases other than the definitions.
  for (const Text name : {"Label_20", "button_20", "List_1"}) {
    EXPECT_TRUE(kit.isDefined("WIN_1", name)) << name;
    kit.release("win_1", name);
    EXPECT_FALSE(kit.isDefined(kWin, name)) << name;
  }
  // A released name is free at once, so defining it again in another case does not count as a
  // second definition.
  kit.defineLabel(kWin, {"label_20", {150, 210, 500, 24}, "neu"});
  EXPECT_EQ(find<QLabel>("LABEL_20")->text(), "neu");
  // Names are matched whole, not by prefix, and only within their own window.
  EXPECT_FALSE(kit.isDefined(kWin, "LABEL_2"));
  EXPECT_FALSE(kit.isDefined("Win_2", "LABEL_20"));
}

TEST_F(QtKitTest, ControlsSitInTheClientAreaBelowTheMenuInArial9) {
  kit.defineLabel(kWin, {"Label_10", {20, 120, 120, 24}, "Name des Tracks "});
  kit.defineTextBox(kWin, {"EDIT_10", {150, 120, 500, 20}, "", {}});
  kit.defineSpinner(kWin, {"SPINNER_1", {150, 360, 60, 20}, 1, 360, 4, {}});
  kit.defineListBox(kWin, {"LIST_1", {150, 240, 500, 120}, {"a"}, 1, {}});
  kit.defineButton(kWin, {"BUTTON_20", {550, 380, 100, 50}, "OK", {}});
  kit.defineImage(kWin, {"Image_1", {350, -15, 300, 150}, "fehlt.jpg"});
  auto* frame = qobject_cast<QMainWindow*>(kit.widget(kWin));
  ASSERT_NE(frame, nullptr);
  const std::vector<std::pair<Text, QRect>> places = {
      {"Label_10", {20, 120, 120, 24}},   {"EDIT_10", {150, 120, 500, 20}},
      {"SPINNER_1", {150, 360, 60, 20}},  {"LIST_1", {150, 240, 500, 120}},
      {"BUTTON_20", {550, 380, 100, 50}}, {"Image_1", {350, -15, 300, 150}}};
  // Geometry is taken as given, negative row included, relative to the central widget rather than
  // the frame.
  for (const auto& [name, place] : places) {
    QWidget* control = kit.widget(kWin, name);
    EXPECT_EQ(control->geometry(), place) << name;
    EXPECT_EQ(control->parentWidget(), frame->centralWidget()) << name;
    EXPECT_EQ(control->font().family(), "Arial") << name;
    EXPECT_EQ(control->font().pointSize(), 9) << name;
    EXPECT_FALSE(control->font().bold()) << name;
  }
  // Arial is what is requested. QFontInfo reports the font actually used on this system, which is
  // Liberation Sans.
  EXPECT_EQ(QFontInfo(kit.widget(kWin, "Label_10")->font()).family(), "Liberation Sans");
  frame->show();
  QApplication::processEvents();
  EXPECT_GT(frame->centralWidget()->y(), 0);
  // QRect::bottom() is the last pixel row, so the client area starts one row below it.
  EXPECT_EQ(frame->centralWidget()->y(), frame->menuBar()->geometry().bottom() + 1);
  kit.setBold(kWin, "button_20");
  EXPECT_TRUE(kit.widget(kWin, "BUTTON_20")->font().bold());
}

TEST_F(QtKitTest, LabelAlignmentAndWrappingAtBlanks) {
  const Text words = "eins zwei drei vier f\xFCnf sechs sieben acht neun zehn elf zw\xF6lf";
  kit.defineLabel(kWin, {"LABEL_8", {150, 240, 120, 30}, words, kit::Align::Right});
  kit.defineLabel(kWin, {"LABEL_9", {150, 280, 120, 24}, "/ein/pfad/ohne/blanks/ist/lang"});
  auto* right = find<QLabel>("LABEL_8");
  EXPECT_EQ(right->alignment(), Qt::AlignRight | Qt::AlignTop);
  EXPECT_EQ(right->textFormat(), Qt::PlainText);
  // The lines joined with blanks equal the original, so every break replaced a blank. Each line
  // fits the 120-pixel width.
  const QStringList lines = right->text().split('\n');
  EXPECT_GT(lines.size(), 1);
  EXPECT_EQ(lines.join(' '), QString::fromUtf8(text::toUtf8(words)));
  for (const QString& line : lines) EXPECT_LE(right->fontMetrics().horizontalAdvance(line), 120);
  auto* left = find<QLabel>("LABEL_9");
  EXPECT_EQ(left->alignment(), Qt::AlignLeft | Qt::AlignTop);
  // A text with no blanks is never broken, even when it is wider than the label.
  EXPECT_EQ(left->text(), "/ein/pfad/ohne/blanks/ist/lang");
}

TEST_F(QtKitTest, TextBoxHandsEveryChangeOverInWindows1252) {
  std::vector<Text> seen;
  kit.defineTextBox(kWin, {"EDIT_10", {150, 120, 500, 20}, " alt ", [&](const Text& value) {
                             seen.push_back(value);
                           }});
  auto* box = find<QLineEdit>("EDIT_10");
  // Setting the initial text does not call the handler.
  EXPECT_EQ(box->text(), " alt ");
  EXPECT_TRUE(seen.empty());
  // Clearing reports "", and then each key reports the whole text. A character typed from its
  // UTF-8 form reaches the handler as a single Windows-1252 byte.
  box->clear();
  QTest::keyClicks(box, QString::fromUtf8("\xC3\x9C"
                                          "b"));
  EXPECT_EQ(seen, (std::vector<Text>{"", "\xDC",
                                     "\xDC"
                                     "b"}));
}

// What Windows-1252 cannot hold never enters a box, typed or pasted, so
// the box shows what its handler was given: "Łódź" keeps "ód", and the
// euro sign and the curly quotes, which it holds, stay.
TEST_F(QtKitTest, TextBoxTakesOnlyWhatWindows1252Holds) {
  std::vector<Text> seen;
  kit.defineTextBox(kWin, {"EDIT_11", {150, 150, 500, 20}, "", [&](const Text& value) {
                             seen.push_back(value);
                           }});
  auto* box = find<QLineEdit>("EDIT_11");
  const QString lodz = QString::fromUtf8(
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA");
  // Typed key by key; QTest's own typing knows Latin-1 keys only.
  for (const QChar character : lodz) {
    // Each character is sent as its own key event carrying that text.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
    QApplication::sendEvent(box, &key);
  }
  EXPECT_EQ(box->text(), QString::fromUtf8("\xC3\xB3"
                                           "d"));
  EXPECT_EQ(seen.back(),
            "\xF3"
            "d");

  box->clear();
  // A pasted text loses the characters that Windows-1252 cannot hold. The characters it can hold
  // become one byte each.
  box->insert(QString::fromUtf8("\xE2\x80\x9E"
                                "Weg\xE2\x80\x9C ") +
              lodz + QString::fromUtf8(" \xF0\x9F\x9A\xB6 5 \xE2\x82\xAC"));
  EXPECT_EQ(box->text(), QString::fromUtf8("\xE2\x80\x9E"
                                           "Weg\xE2\x80\x9C \xC3\xB3"
                                           "d  5 \xE2\x82\xAC"));
  EXPECT_EQ(seen.back(),
            "\x84"
            "Weg\x93 \xF3"
            "d  5 \x80");
  // After the insert, the cursor ends after the last character taken.
  EXPECT_EQ(box->cursorPosition(), box->text().size());

  // Pasted in the middle: the cursor stays right after what was taken.
  box->setText("ab");
  box->setCursorPosition(1);
  box->insert(QString::fromUtf8("\xC5\x81x\xC5\x81"));
  EXPECT_EQ(box->text(), "axb");
  EXPECT_EQ(box->cursorPosition(), 2);
  EXPECT_EQ(seen.back(), "axb");
}

TEST_F(QtKitTest, SpinnerStopsAtItsLimitsAndTakesDigitsOnly) {
  std::vector<int> seen;
  kit.defineSpinner(kWin, {"SPINNER_1", {150, 360, 60, 20}, 1, 360, 4, [&](int value) {
                             seen.push_back(value);
                           }});
  auto* spinner = find<QSpinBox>("SPINNER_1");
  // The starting value does not call the handler.
  EXPECT_EQ(spinner->value(), 4);
  spinner->setValue(360);
  // Stepping past 360 or below 1 changes nothing, so only the two setValue calls are reported.
  spinner->stepUp();
  EXPECT_EQ(spinner->value(), 360);
  spinner->setValue(1);
  spinner->stepDown();
  EXPECT_EQ(spinner->value(), 1);
  EXPECT_EQ(seen, (std::vector<int>{360, 1}));
  spinner->selectAll();
  // Letters and the minus sign are refused, so "x-2y5" becomes 25.
  QTest::keyClicks(spinner, "x-2y5");
  EXPECT_EQ(spinner->text(), "25");
  EXPECT_EQ(seen.back(), 25);
  spinner->selectAll();
  // A typed value above the maximum does not get through.
  QTest::keyClicks(spinner, "999");
  EXPECT_LE(spinner->value(), 360);
}

TEST_F(QtKitTest, ListBoxStyleSelectionAndChangeHandler) {
  int changes = 0;
  kit.defineListBox(
      kWin,
      {"LIST_1", {150, 240, 500, 120}, {"/c/proj.db", "/a/proj.db", "/b"}, 1, [&] { ++changes; }});
  auto* list = find<QListWidget>("LIST_1");
  // Lines keep their given order, and one line is selected at a time.
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_FALSE(list->isSortingEnabled());
  EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
  EXPECT_EQ(list->item(0)->text(), "/c/proj.db");
  EXPECT_EQ(list->item(2)->text(), "/b");
  // listValue counts from 1 and gives 0 when nothing is selected, as LIST_2 shows. The starting
  // selection does not call the handler.
  EXPECT_EQ(kit.listValue(kWin, "list_1"), 1);
  EXPECT_EQ(changes, 0);
  list->setCurrentRow(2);
  EXPECT_EQ(kit.listValue(kWin, "LIST_1"), 3);
  EXPECT_EQ(changes, 1);
  // The user can move the selection but not clear it: not by Ctrl+click
  // or Ctrl+Space on the selected line nor a click below the last line.
  const QPoint third = list->visualItemRect(list->item(2)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, third);
  QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(third.x(), list->viewport()->height() - 5));
  EXPECT_EQ(kit.listValue(kWin, "LIST_1"), 3);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(kit.listValue(kWin, "LIST_1"), 2);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(kit.listValue(kWin, "LIST_1"), 3);
  kit.defineListBox(kWin, {"LIST_2", {0, 0, 10, 10}, {}, 0, {}});
  EXPECT_EQ(kit.listValue(kWin, "LIST_2"), 0);
}

TEST_F(QtKitTest, ImageIsFittedWithItsAspectRatioAndEmptyWhenMissing) {
  TempFolder folder;
  // Fitting keeps the aspect ratio. For 400 × 100 the scale is min(300/400, 150/100) = 0.75,
  // giving 300 × 75. For 100 × 400 it is min(3, 0.375) = 0.375, giving 37.5 × 150, which the
  // tolerance of 1 accepts as 38.
  const std::vector<std::tuple<Text, QSize, QSize>> cases = {{"breit.jpg", {400, 100}, {300, 75}},
                                                             {"hoch.jpg", {100, 400}, {38, 150}}};
  for (const auto& [name, size, fitted] : cases) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.path(name)), "JPG"));
    kit.defineImage(kWin, {name, {350, -15, 300, 150}, folder.path(name)});
    auto* image = find<QLabel>(name);
    EXPECT_EQ(image->alignment(), Qt::AlignCenter);
    EXPECT_NEAR(image->pixmap().width(), fitted.width(), 1) << name;
    EXPECT_NEAR(image->pixmap().height(), fitted.height(), 1) << name;
  }
  // A missing file gives an empty picture, not an error.
  kit.defineImage(kWin, {"Image_1", {350, -15, 300, 150}, folder.path("KBHLOGO.jpg")});
  EXPECT_TRUE(find<QLabel>("Image_1")->pixmap().isNull());
}

TEST_F(QtKitTest, MenuTextsInOrderWithSeparatorsAndNoShortcutLetters) {
  int chosen = 0;
  kit::QtKit other;
  // An empty entry becomes a separator. The "&" is doubled so Qt shows it as text rather than as a
  // shortcut marker.
  other.defineWindow(
      {"W",
       "T",
       {0, 0, 700, 500},
       {{"Datei", {{"A & B", [&] { chosen = 1; }}, {}, {"Ende", [&] { chosen = 2; }}}},
        {"Hilfe",
         {{"\xFC"
           "ber ...",
           [&] { chosen = 3; }}}}},
       {}});
  auto* frame = qobject_cast<QMainWindow*>(other.widget("w"));
  ASSERT_NE(frame, nullptr);
  QStringList seen;
  for (QAction* popup : frame->menuBar()->actions()) {
    seen << popup->text() + ":";
    // Separators are listed as "-".
    for (QAction* entry : popup->menu()->actions())
      seen << (entry->isSeparator() ? QString("-") : entry->text());
  }
  EXPECT_EQ(seen, (QStringList{"Datei:", "A && B", "-", "Ende", "Hilfe:",
                               QString::fromUtf8("\xC3\xBC"
                                                 "ber ...")}));
  // Triggering an action runs the handler given for that menu entry.
  frame->menuBar()->actions()[1]->menu()->actions()[0]->trigger();
  EXPECT_EQ(chosen, 3);
  frame->menuBar()->actions()[0]->menu()->actions()[0]->trigger();
  EXPECT_EQ(chosen, 1);
}

TEST_F(QtKitTest, InformationAndPlainBoxes) {
  QMessageBox::Icon icon{};
  QString title, message;
  QMessageBox::StandardButtons buttons;
  // Records what the box shows, then accepts it so the kit's call can return.
  const auto inspect = [&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    icon = box->icon();
    title = box->windowTitle();
    message = box->text();
    buttons = box->standardButtons();
    box->accept();
  };
  whenModal(inspect);
  kit.msgInfo("Die Hilfedatei fehlt!", "Horrormeldung");
  EXPECT_EQ(icon, QMessageBox::Information);
  EXPECT_EQ(title, "Horrormeldung");
  EXPECT_EQ(message, "Die Hilfedatei fehlt!");
  EXPECT_EQ(buttons, QMessageBox::Ok);
  whenModal(inspect);
  // The plain box has no icon and no title. Its text is passed on converted from Windows-1252 and
  // is not escaped.
  kit.msgPlain(
      "<b>\xFC"
      "ber</b>");
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_EQ(title, "");
  EXPECT_EQ(message, QString::fromUtf8("<b>\xC3\xBC"
                                       "ber</b>"));
}

// The file dialog's own list, once its folder has been read.
QStringList listedFiles(QFileDialog* dialog) {
  // Returns an empty list when the dialog has no file model.
  auto* model = dialog->findChild<QFileSystemModel*>();
  if (!model) return {};
  const QModelIndex folder = model->index(dialog->directory().absolutePath());
  // The model reads the folder in the background, so this waits up to 5000 ms for the first rows
  // and returns an empty list on timeout.
  if (!QTest::qWaitFor([&] { return model->rowCount(folder) > 0; }, 5000)) return {};
  QStringList names;
  for (int row = 0; row < model->rowCount(folder); ++row) {
    const QModelIndex entry = model->index(row, 0, folder);
    // Files ruled out by the name filter stay in the model but are not enabled, so only enabled
    // entries count. The names are sorted because the model's order is not fixed.
    if (model->flags(entry) & Qt::ItemIsEnabled) names << entry.data().toString();
  }
  names.sort();
  return names;
}

TEST_F(QtKitTest, OpenDialogListsShapefilesInAnyCaseAndReturnsTheFullPath) {
  TempFolder folder;
  for (const char* name : {"wege.SHP", "punkte.shp", "notiz.txt"})
    ASSERT_TRUE(platform::writeWholeFile(folder.path(name), "x"));
  const std::vector<kit::FileType> types(2, kit::FileType{"*.shp", "*.SHP"});
  QStringList listed;
  whenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Shapefiles");
    // Each file type becomes one filter, written as its first part followed by its pattern in
    // parentheses.
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"*.shp (*.SHP)", "*.shp (*.SHP)"}));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->directory().absolutePath(), QString::fromStdString(folder.root()));
    listed = listedFiles(dialog);
    // Typed, as a user would: a selection in the list reaches the name field
    // only once the dialog's file model has caught up, which may lag.
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    field->setText("wege.SHP");
    QTest::keyClick(field, Qt::Key_Return);
  });
  EXPECT_EQ(kit.getFile(types, "Shapefiles", folder.root() + "/"), folder.path("wege.SHP"));
  // Both ".SHP" and ".shp" are listed and "notiz.txt" is not, so the filter matches in any case.
  EXPECT_EQ(listed, (QStringList{"punkte.shp", "wege.SHP"}));
  whenModal([](QWidget* modal) { modal->close(); });
  // Closing the dialog without choosing a file returns "".
  EXPECT_EQ(kit.getFile(types, "Shapefiles", folder.root() + "/"), "");
}

TEST_F(QtKitTest, SaveDialogAddsNoExtensionAndAsksBeforeReplacing) {
  TempFolder folder;
  ASSERT_TRUE(platform::writeWholeFile(folder.path("alt.gpx"), "x"));
  const std::vector<kit::FileType> types(2, kit::FileType{"*.gpx", "*.GPX"});
  const auto typeName = [](const QString& name) {
    return [name](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
      EXPECT_EQ(dialog->windowTitle(), "GPX-Dateien");
      EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
      auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(field, nullptr);
      EXPECT_TRUE(field->text().isEmpty());
      field->setText(name);
      QTest::keyClick(field, Qt::Key_Return);
    };
  };
  whenModal(typeName("route"));
  // No suffix is added, so "route" stays "route".
  EXPECT_EQ(kit.putFile(types, "GPX-Dateien", folder.root() + "/"), folder.path("route"));
  bool asked = false;
  whenModal([&](QWidget* modal) {
    // The question box is registered before typing, so it is answered while the Return key is
    // still being handled inside the save dialog.
    whenModal([&](QWidget* question) {
      auto* box = qobject_cast<QMessageBox*>(question);
      ASSERT_NE(box, nullptr);
      asked = true;
      box->button(QMessageBox::Yes)->click();
    });
    typeName("alt.gpx")(modal);
  });
  EXPECT_EQ(kit.putFile(types, "GPX-Dateien", folder.root() + "/"), folder.path("alt.gpx"));
  EXPECT_TRUE(asked);
}

TEST(WrapAtBlanks, BreaksOnlyAtBlanksAndKeepsAFittingTextWhole) {
  const QFontMetrics metrics(QFont("Arial", 9));
  // A text that fits stays whole, trailing blanks included.
  EXPECT_EQ(kit::wrapAtBlanks("Autor           ", metrics, 120), "Autor           ");
  // With no blank to break at, the text is returned unchanged even though it is wider than 10.
  EXPECT_EQ(kit::wrapAtBlanks("/a/b/c/d/e/f/g/h/i", metrics, 10), "/a/b/c/d/e/f/g/h/i");
  const QString wrapped =
      kit::wrapAtBlanks("aaa bbb ccc", metrics, metrics.horizontalAdvance("aaa bbb") + 1);
  // The width is one pixel more than "aaa bbb", so only the last blank becomes a line break.
  EXPECT_EQ(wrapped, "aaa bbb\nccc");
}

// Every end of the process is exit code 0: a run-time error after its box,
// a name defined twice, releasing all windows, and the window's close box.
class QtKitEnd : public QtKitTest {};

TEST_F(QtKitEnd, RunTimeErrorIsLoggedShownAndEndsWithExitCode0) {
  const Text folder = Text(TARVIK_BINARY_DIR) + "/tests/errorlog";
  // Clearing the folder first ensures that any log found afterwards was written by this run.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The child process reports the box on stderr, which the pattern matches. The log file written
  // by the child is then read by the parent.
  EXPECT_EXIT(
      {
        CurrentFolder current(folder);
        whenModal(reportAndAccept);
        kit.guard([] { throw RuntimeError("DBFNTX", 1001, "Open error", "Tarvik.dbf"); });
      },
      ::testing::ExitedWithCode(0),
      "title=\\[Programmfehler\\] icon=3 text=\\[Error DBFNTX/1001  Open error: Tarvik.dbf\\]");
  const auto log = platform::readWholeFile(folder + "/ErrorLog.Htm");
  ASSERT_TRUE(log.has_value());
  EXPECT_NE(log->find("Error DBFNTX/1001  Open error: Tarvik.dbf"), Text::npos);
  EXPECT_NE(log->find("<html>"), Text::npos);
}

TEST_F(QtKitEnd, NameDefinedTwiceEndsTheProgram) {
  // The log goes to the current folder, which the child sets to this folder.
  const TempFolder folder;  // where the error log goes
  EXPECT_EXIT(
      {
        CurrentFolder current(folder.root());
        whenModal(reportAndAccept);
        kit.guard([this] {
          kit.defineLabel(kWin, {"LABEL_8", {0, 0, 10, 10}, ""});
          // A second definition that differs only in case is a duplicate, and the message quotes
          // the second spelling.
          kit.defineLabel(kWin, {"label_8", {0, 0, 10, 10}, ""});
        });
      },
      ::testing::ExitedWithCode(0), "already defined: label_8");
}

TEST_F(QtKitEnd, ReleasingAllWindowsEndsWithExitCode0) {
  EXPECT_EXIT(kit.releaseAllWindows(), ::testing::ExitedWithCode(0), "");
}

TEST_F(QtKitEnd, CloseBoxEndsWithExitCode0WithoutAQuestion) {
  // If closing returned normally, the child would print and exit with 1. Exit code 0 shows the
  // close itself ended the process.
  EXPECT_EXIT(
      {
        kit.widget(kWin)->show();
        kit.widget(kWin)->close();
        std::fprintf(stderr, "still running\n");
        std::exit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

// All tests run through runWidgetTests instead of gtest's default main.
int main(int argc, char* argv[]) { return runWidgetTests(argc, argv); }
