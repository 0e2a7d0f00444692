/*
 * Implements the kit over Qt widgets. Each window is a QMainWindow frame whose client widget holds
 * the controls, and both windows and controls are keyed by their upper-cased names. Every handler
 * that a menu entry or control runs passes through guard, which turns an exception into a logged
 * report, a critical box and the end of the process. Windows are defined hidden; activate shows
 * one, runs its init handler and serves the event loop. The process ends only in endProcess, which
 * flushes C streams and exits with code 0.
 */
#include "kit/qt_kit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QValidator>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "error_log.h"
#include "kit/blank_wrapped_label.h"

namespace kit {

namespace {

// The system's Text and QString are converted into each other by way of UTF-8, through
// text::toUtf8 and text::fromUtf8.
QString qs(const Text& value) { return QString::fromUtf8(text::toUtf8(value)); }
std::string utf8(const QString& value) { return value.toUtf8().toStdString(); }
Text fromQs(const QString& value) { return text::fromUtf8(utf8(value)); }

// A path as the file system reads it, where runs of "/" count as one. Qt
// takes a leading "//" for a network share, so the working folder at the
// root ("//") would name a host instead of a folder.
QString localPath(const Text& path) {
  // Appending a "/" only when the kept text does not already end in one turns "//home//x/" into
  // "/home/x/" and "//" into "/".
  Text local;
  for (const char c : path)
    if (c != '/' || !local.ends_with('/')) local += c;
  return qs(local);
}

// Menu and button texts take "&" as the mark of a shortcut letter; these
// have none, so a "&" of their own is doubled to show as itself.
QString withoutMnemonic(const Text& value) { return qs(value).replace("&", "&&"); }

// Names match without regard to the case of A-Z (and only of A-Z).
Text nameKey(const Text& name) { return text::upperAZ(name); }

QFont kitFont() { return QFont(QStringLiteral("Arial"), 9); }

// guard catches std::logic_error as a std::exception, so a usage error inside a handler ends in
// the report box.
[[noreturn]] void usageError(const Text& what) { throw std::logic_error(what); }

// The main frame ends the process when it is closed: no question, nothing
// committed.
class Frame : public QMainWindow {
 protected:
  // endProcess never returns, so the close is neither accepted nor ignored.
  void closeEvent(QCloseEvent*) override { QtKit::endProcess(); }
};

// A text box takes only what Windows-1252 holds, typed or pasted: any other
// character is left out, so the box shows exactly the text the system
// keeps, writes to its files and puts in the track.
class Cp1252Only : public QValidator {
 public:
  using QValidator::QValidator;
  // Walks the input one character at a time, keeping each that converts exactly to Windows-1252.
  // For each dropped UTF-16 unit before the old cursor, the cursor moves back by one: "a", an
  // emoji of two units and "b", with the cursor at 3, give "ab" with the cursor at 1. The input is
  // filtered in place, so the result is always Acceptable.
  State validate(QString& input, int& cursor) const override {
    QString kept;
    kept.reserve(input.size());
    const int typedUpTo = cursor;
    for (qsizetype at = 0; at < input.size();) {
      // A high surrogate is taken together with the unit after it; a lone one at the end counts as
      // one unit.
      const qsizetype length = input[at].isHighSurrogate() && at + 1 < input.size() ? 2 : 1;
      const QString character = input.mid(at, length);
      if (text::fromUtf8Exactly(utf8(character)))
        kept += character;
      else if (at < typedUpTo)
        cursor -= static_cast<int>(length);
      at += length;
    }
    input = kept;
    return Acceptable;
  }
};

// A list of single selection whose selection the user can move but not
// clear: Qt would clear it on Ctrl+click, Ctrl+Space or a click below the
// last line, and the OK under the list relies on a chosen line.
class SingleChoiceList : public QListWidget {
 protected:
  // A click outside any item gives an invalid index. Refusing it, and every command that would
  // deselect, leaves the current selection standing.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override {
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect))
      return QItemSelectionModel::NoUpdate;
    return command;
  }
};

}  // namespace

// setCentralWidget makes the frame the owner of client, and the controls map holds raw pointers to
// children of client.
struct QtKit::Window {
  Frame frame;
  QWidget* client = nullptr;  // the client area below the menu bar
  Geometry outer;
  std::function<void()> onInit;
  std::map<Text, QWidget*> controls;
};

// The German translations of qtbase make Qt's own dialog and box buttons show in German; if
// loading fails, Qt's untranslated texts stay. The destructor removes the translator again.
QtKit::QtKit() {
  QApplication::setFont(kitFont());
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  if (translator_.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&translator_);
}

QtKit::~QtKit() { QApplication::removeTranslator(&translator_); }

// The RuntimeError clause comes first, so such an error gets its full account even if it also
// derives from std::exception. Exceptions of other types are not caught here.
void QtKit::guard(const std::function<void()>& step) {
  try {
    step();
  } catch (const RuntimeError& error) {
    report(error_log::describe(error));
  } catch (const std::exception& error) {
    report(Text("Error ") + error.what());
  }
}

// The log is written before the box is shown, so the entry exists even if the process ends while
// the box is open; report never returns.
void QtKit::report(const Text& account) {
  error_log::append(account);
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Programmfehler"), qs(account),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.exec();
  endProcess();
}

void QtKit::endProcess() {
  // _Exit runs no destructors, atexit handlers or stream flushes, so every C output stream is
  // flushed first. The exit code is 0 even after an error report.
  std::fflush(nullptr);
  std::_Exit(0);
}

// Unlike widget, an unknown window here is a usage error.
QtKit::Window& QtKit::window(const Text& name) const {
  const auto found = windows_.find(nameKey(name));
  if (found == windows_.end()) usageError("Window not defined: " + name);
  return *found->second;
}

QWidget& QtKit::control(const Text& windowName, const Text& name) const {
  const Window& w = window(windowName);
  const auto found = w.controls.find(nameKey(name));
  if (found == w.controls.end()) usageError("Control not defined: " + name);
  return *found->second;
}

QWidget* QtKit::widget(const Text& windowName, const Text& name) const {
  const auto found = windows_.find(nameKey(windowName));
  if (found == windows_.end()) return nullptr;
  Window& w = *found->second;
  // An empty control name stands for the frame itself; isDefined excludes that case.
  if (name.empty()) return &w.frame;
  const auto control = w.controls.find(nameKey(name));
  return control == w.controls.end() ? nullptr : control->second;
}

void QtKit::defineWindow(const WindowSpec& spec) {
  if (windows_.count(nameKey(spec.name))) usageError("Window already defined: " + spec.name);
  auto w = std::make_unique<Window>();
  w->outer = spec.outer;
  w->onInit = spec.onInit;
  w->frame.setObjectName(qs(spec.name));
  w->frame.setWindowTitle(qs(spec.title));
  QPalette palette = w->frame.palette();
  // The window's background takes the colour of buttons.
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  w->frame.setPalette(palette);
  for (const MenuPopup& popup : spec.menu) {
    QMenu* menu = w->frame.menuBar()->addMenu(withoutMnemonic(popup.caption));
    for (const MenuEntry& entry : popup.entries) {
      if (entry.caption.empty()) {
        menu->addSeparator();
        continue;
      }
      // The handler is copied into the lambda, so the spec need not outlive the window.
      const auto handler = entry.onSelect;
      QObject::connect(menu->addAction(withoutMnemonic(entry.caption)), &QAction::triggered,
                       [this, handler] { guard(handler); });
    }
  }
  w->client = new QWidget;
  w->client->setAutoFillBackground(true);
  w->frame.setCentralWidget(w->client);
  // The outer size is applied to the frame for now; activate corrects it once the window manager's
  // frame is known.
  w->frame.move(spec.outer.column, spec.outer.row);
  w->frame.resize(spec.outer.width, spec.outer.height);
  windows_[nameKey(spec.name)] = std::move(w);
}

void QtKit::activate(const Text& name) {
  Window& w = window(name);
  w.frame.show();
  // User input is excluded, so no handler of the user's runs before the size correction and the
  // init handler.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // The outer size holds the frame, which the window manager adds once the
  // window is shown.
  const QRect outer = w.frame.frameGeometry();
  const QRect inner = w.frame.geometry();
  // For an outer width of 640, a frameGeometry 650 wide and a geometry 640 wide, the frame is
  // resized to 630.
  w.frame.resize(w.outer.width - (outer.width() - inner.width()),
                 w.outer.height - (outer.height() - inner.height()));
  w.frame.move(w.outer.column, w.outer.row);
  redraw();
  // The init handler runs once the window is drawn, and under guard. When the event loop returns,
  // the process ends.
  if (w.onInit) guard(w.onInit);
  QApplication::exec();
  endProcess();
}

void QtKit::redraw() {
  // repaint draws each visible frame at once; processEvents then handles what is pending, other
  // than user input.
  for (auto& entry : windows_)
    if (entry.second->frame.isVisible()) entry.second->frame.repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtKit::place(const Text& windowName, const Text& name, QWidget* widget, const Geometry& at) {
  Window& w = window(windowName);
  const Text key = nameKey(name);
  // place takes ownership of widget; on a duplicate name it deletes the widget, which has no
  // parent yet, before throwing.
  if (w.controls.count(key)) {
    delete widget;
    usageError("Control already defined: " + name);
  }
  widget->setParent(w.client);
  widget->setObjectName(qs(name));
  widget->setFont(kitFont());
  widget->setGeometry(at.column, at.row, at.width, at.height);
  widget->show();
  w.controls[key] = widget;
}

void QtKit::defineTextBox(const Text& windowName, const TextBoxSpec& spec) {
  auto* box = new QLineEdit(qs(spec.value));
  // This lifts QLineEdit's default limit of 32767 characters, so a long value is not cut.
  box->setMaxLength(std::numeric_limits<int>::max());
  // The validator is parented to the box and is deleted with it.
  box->setValidator(new Cp1252Only(box));
  place(windowName, spec.name, box, spec.at);
  const auto handler = spec.onChange;
  QObject::connect(box, &QLineEdit::textChanged, [this, handler](const QString& value) {
    // value is captured by reference, which holds because the inner lambda runs within this call.
    guard([&] { handler(fromQs(value)); });
  });
}

void QtKit::defineSpinner(const Text& windowName, const SpinnerSpec& spec) {
  auto* spinner = new QSpinBox;
  spinner->setRange(spec.minimum, spec.maximum);
  spinner->setValue(spec.value);
  // Without wrapping, stepping past either end stays at the limit.
  spinner->setWrapping(false);
  place(windowName, spec.name, spinner, spec.at);
  const auto handler = spec.onChange;
  QObject::connect(spinner, &QSpinBox::valueChanged,
                   [this, handler](int value) { guard([&] { handler(value); }); });
}

void QtKit::defineImage(const Text& windowName, const ImageSpec& spec) {
  auto* image = new QLabel;
  image->setAlignment(Qt::AlignCenter);
  // A missing or unreadable file gives a null pixmap, which leaves the label empty.
  const QPixmap picture(qs(spec.file));
  if (!picture.isNull())
    image->setPixmap(picture.scaled(spec.at.width, spec.at.height, Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation));
  place(windowName, spec.name, image, spec.at);
}

void QtKit::defineLabel(const Text& windowName, const LabelSpec& spec) {
  // The label keeps the spec's width for its breaks.
  auto* label = new BlankWrappedLabel(qs(spec.caption), spec.at.width);
  const Qt::Alignment side = spec.align == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
  label->setAlignment(side | Qt::AlignTop);
  place(windowName, spec.name, label, spec.at);
}

void QtKit::defineListBox(const Text& windowName, const ListBoxSpec& spec) {
  auto* list = new SingleChoiceList;
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSortingEnabled(false);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setTextElideMode(Qt::ElideNone);
  list->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  for (const Text& line : spec.lines) list->addItem(qs(line));
  // A selection outside 1 to count leaves no line selected. The handler is connected only
  // afterwards, so this initial selection does not run it.
  if (spec.selected > 0 && spec.selected <= list->count()) list->setCurrentRow(spec.selected - 1);
  place(windowName, spec.name, list, spec.at);
  const auto handler = spec.onChange;
  QObject::connect(list, &QListWidget::itemSelectionChanged, [this, handler] { guard(handler); });
}

void QtKit::defineButton(const Text& windowName, const ButtonSpec& spec) {
  auto* button = new QPushButton(withoutMnemonic(spec.caption));
  place(windowName, spec.name, button, spec.at);
  const auto handler = spec.onPress;
  QObject::connect(button, &QPushButton::clicked, [this, handler] { guard(handler); });
}

bool QtKit::isDefined(const Text& windowName, const Text& name) const {
  // widget returns the frame for an empty name, which is why the empty name is excluded here.
  return widget(windowName, name) != nullptr && !name.empty();
}

void QtKit::release(const Text& windowName, const Text& name) {
  QWidget& gone = control(windowName, name);
  window(windowName).controls.erase(nameKey(name));
  // A handler may release its own control (the OK button does), so the
  // widget goes once the handler has returned; its name is free at once.
  gone.hide();
  gone.deleteLater();
}

void QtKit::setBold(const Text& windowName, const Text& name) {
  QWidget& target = control(windowName, name);
  QFont font = target.font();
  font.setBold(true);
  target.setFont(font);
}

int QtKit::listValue(const Text& windowName, const Text& name) const {
  auto* list = qobject_cast<QListWidget*>(&control(windowName, name));
  if (!list) usageError("Not a list box: " + name);
  const QList<QListWidgetItem*> chosen = list->selectedItems();
  // Qt rows count from 0, so 1 is added; with single selection there is at most one chosen item.
  return chosen.isEmpty() ? 0 : list->row(chosen.first()) + 1;
}

void QtKit::msgInfo(const Text& message, const Text& title) {
  QMessageBox box(QMessageBox::Information, qs(title), qs(message), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void QtKit::msgPlain(const Text& message) {
  QMessageBox box(QMessageBox::NoIcon, QString(), qs(message), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// A cancel, or an accepted dialog with no selection, gives an empty Text. A path that does not
// convert exactly to Windows-1252 gives nothing.
std::optional<Text> QtKit::fileDialog(bool save, const std::vector<FileType>& types,
                                      const Text& title, const Text& folder) {
  // Qt's own dialog rather than the desktop's, so that every desktop shows
  // the same one; patterns match without regard to case there.
  QFileDialog dialog(QApplication::activeWindow(), qs(title), localPath(folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  QStringList filters;
  for (const FileType& type : types) filters << qs(type.description + " (" + type.pattern + ")");
  dialog.setNameFilters(filters);
  // The first type's filter is the one shown at the start.
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return Text();
  return text::fromUtf8Exactly(utf8(dialog.selectedFiles().first()));
}

std::optional<Text> QtKit::getFile(const std::vector<FileType>& types, const Text& title,
                                   const Text& folder) {
  return fileDialog(false, types, title, folder);
}

std::optional<Text> QtKit::putFile(const std::vector<FileType>& types, const Text& title,
                                   const Text& folder) {
  return fileDialog(true, types, title, folder);
}

void QtKit::execute(const Text& file) {
  // openUrl's result is not looked at, so a file that no program opens passes silently.
  QDesktopServices::openUrl(QUrl::fromLocalFile(localPath(file)));
}

void QtKit::releaseAllWindows() {
  // Each frame is hidden before endProcess ends the process.
  for (auto& entry : windows_) entry.second->frame.hide();
  endProcess();
}

}  // namespace kit
