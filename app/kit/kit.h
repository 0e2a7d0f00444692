#pragma once
// The GUI kit as the system's logic sees it: windows and controls found by
// name without regard to the case of A-Z, message boxes, file dialogs, the
// desktop's open action and the end of the process. The Qt kit implements
// it; tests use a scripted fake.

#include <functional>
#include <optional>
#include <vector>

#include "text.h"

namespace kit {

struct Geometry {
  int column = 0;  // pixels from the left of the client area
  int row = 0;     // pixels from the top of the client area (below the menu)
  int width = 0;
  int height = 0;
};

enum class Align { Left, Right };

struct LabelSpec {
  Text name;
  Geometry at;
  Text caption;
  Align align = Align::Left;
};

struct ListBoxSpec {
  Text name;
  Geometry at;
  std::vector<Text> lines;
  int selected = 0;  // 1 for the first line, 0 for none
  std::function<void()> onChange;
};

// A menu entry runs its handler when chosen; an entry without a caption is a
// separator.
struct MenuEntry {
  Text caption;
  std::function<void()> onSelect;
};

struct MenuPopup {
  Text caption;
  std::vector<MenuEntry> entries;
};

struct WindowSpec {
  Text name;
  Text title;
  Geometry outer;  // column and row on the screen; size with frame and menu bar
  std::vector<MenuPopup> menu;
  std::function<void()> onInit;  // runs once, when the window is first shown
};

struct TextBoxSpec {
  Text name;
  Geometry at;
  Text value;
  std::function<void(const Text&)> onChange;  // the whole text after each change
};

struct SpinnerSpec {
  Text name;
  Geometry at;
  int minimum = 1;
  int maximum = 1;
  int value = 1;
  std::function<void(int)> onChange;
};

// A picture from a file, fitted into the area with its aspect ratio kept and
// centred; an empty area when the file holds no picture.
struct ImageSpec {
  Text name;
  Geometry at;
  Text file;
};

struct ButtonSpec {
  Text name;
  Geometry at;
  Text caption;
  std::function<void()> onPress;
};

// One entry of a file dialog's type list: a description and a pattern.
struct FileType {
  Text description;
  Text pattern;
};

class Kit {
 public:
  virtual ~Kit() = default;

  // Defines a window, hidden, with its menu bar. A window or control name
  // that is defined already is a usage error, which ends the program.
  virtual void defineWindow(const WindowSpec& spec) = 0;
  // Shows the window, draws it, runs its init handler and then serves its
  // messages until the process ends.
  [[noreturn]] virtual void activate(const Text& window) = 0;
  // Draws what is waiting to be drawn, while a handler is still running.
  virtual void redraw() = 0;

  virtual void defineTextBox(const Text& window, const TextBoxSpec& spec) = 0;
  virtual void defineSpinner(const Text& window, const SpinnerSpec& spec) = 0;
  virtual void defineImage(const Text& window, const ImageSpec& spec) = 0;

  virtual bool isDefined(const Text& window, const Text& control) const = 0;
  virtual void release(const Text& window, const Text& control) = 0;
  virtual void defineLabel(const Text& window, const LabelSpec& spec) = 0;
  virtual void defineListBox(const Text& window, const ListBoxSpec& spec) = 0;
  virtual void defineButton(const Text& window, const ButtonSpec& spec) = 0;
  virtual void setBold(const Text& window, const Text& control) = 0;
  // The number of the selected line of a list box, 1 for the first; 0 for none.
  virtual int listValue(const Text& window, const Text& control) const = 0;

  // Information icon, OK only, modal; returns when closed.
  virtual void msgInfo(const Text& message, const Text& title) = 0;
  // A plain box: no title, no icon, OK only.
  virtual void msgPlain(const Text& message) = 0;

  // File-open dialog: one existing file; full path, or empty on cancel.
  // Nothing when the chosen path holds a character that Windows-1252 cannot
  // hold, since no text of the system could name that file.
  virtual std::optional<Text> getFile(const std::vector<FileType>& types, const Text& title,
                                      const Text& folder) = 0;
  // File-save dialog: asks before replacing; full path exactly as chosen
  // (no extension added), or empty on cancel; nothing as for getFile.
  virtual std::optional<Text> putFile(const std::vector<FileType>& types, const Text& title,
                                      const Text& folder) = 0;

  // Opens a file with the desktop's default program and returns at once.
  virtual void execute(const Text& file) = 0;

  // Releases all windows, which ends the process with exit code 0.
  [[noreturn]] virtual void releaseAllWindows() = 0;
};

}  // namespace kit
