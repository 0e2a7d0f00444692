#pragma once
// A scripted kit for tests: records every box and control, answers dialogs
// from a queue, and turns the end of the process into an exception.

#include <deque>
#include <map>
#include <stdexcept>
#include <vector>

#include "kit/kit.h"

// Thrown where the real kit ends the process.
struct ProcessEnded : std::runtime_error {
  ProcessEnded() : std::runtime_error("process ended") {}
};

class FakeKit : public kit::Kit {
 public:
  struct Box {
    Text message;
    Text title;  // empty for a plain box
    bool plain = false;
  };
  struct Control {
    Text kind;  // "label", "listbox", "button", "textbox", "spinner", "image"
    Text name;  // as defined
    kit::Geometry at;
    Text caption;
    kit::Align align = kit::Align::Left;
    std::vector<Text> lines;
    int selected = 0;
    bool bold = false;
    std::function<void()> handler;
    Text value;    // a text box's text
    int number = 0;  // a spinner's value
    int minimum = 0;
    int maximum = 0;
    Text file;     // an image's picture file
    std::function<void(const Text&)> textHandler;
    std::function<void(int)> numberHandler;
  };
  struct Dialog {
    Text kind;  // "open" or "save"
    std::vector<kit::FileType> types;
    Text title;
    Text folder;
  };

  void defineWindow(const kit::WindowSpec& spec) override;
  // Runs the init handler, then ends as the real message loop would.
  [[noreturn]] void activate(const Text& window) override;
  void redraw() override;
  void defineTextBox(const Text& window, const kit::TextBoxSpec& spec) override;
  void defineSpinner(const Text& window, const kit::SpinnerSpec& spec) override;
  void defineImage(const Text& window, const kit::ImageSpec& spec) override;
  bool isDefined(const Text& window, const Text& control) const override;
  void release(const Text& window, const Text& control) override;
  void defineLabel(const Text& window, const kit::LabelSpec& spec) override;
  void defineListBox(const Text& window, const kit::ListBoxSpec& spec) override;
  void defineButton(const Text& window, const kit::ButtonSpec& spec) override;
  void setBold(const Text& window, const Text& control) override;
  int listValue(const Text& window, const Text& control) const override;
  void msgInfo(const Text& message, const Text& title) override;
  void msgPlain(const Text& message) override;
  std::optional<Text> getFile(const std::vector<kit::FileType>& types, const Text& title,
                              const Text& folder) override;
  std::optional<Text> putFile(const std::vector<kit::FileType>& types, const Text& title,
                              const Text& folder) override;
  void execute(const Text& file) override;
  [[noreturn]] void releaseAllWindows() override;

  // The control of that name (without regard to case); fails the test when
  // there is none.
  Control& control(const Text& window, const Text& name);
  // Selects a line of a list box as the user would, running its handler.
  void select(const Text& window, const Text& name, int line);
  // Types a whole text into a text box, running its handler.
  void type(const Text& window, const Text& name, const Text& value);
  // Sets a spinner's value, running its handler.
  void spin(const Text& window, const Text& name, int value);
  // The menu entry of that caption on a window defined before.
  const kit::MenuEntry& menuEntry(const Text& window, const Text& caption) const;

  std::vector<Box> boxes;                // every box shown, in order
  std::deque<std::optional<Text>> dialogAnswers;  // what the next dialogs return
  std::vector<Dialog> dialogs;           // every dialog shown
  std::vector<Text> executed;            // files opened with the default program
  std::vector<Text> released;            // controls released, as named
  std::function<void(const Box&)> onBox; // runs while a box is shown
  bool windowsReleased = false;
  std::vector<kit::WindowSpec> windows;  // every window defined, in order
  std::vector<Text> order;               // every control defined, in order, as named
  std::vector<Text> activated;           // windows activated
  int redraws = 0;                       // redraw calls so far
  std::function<void(const Dialog&)> onDialog;  // runs while a dialog is shown

 private:
  static Text key(const Text& window, const Text& control);
  static Control made(const Text& kind, const Text& name, const kit::Geometry& at);
  std::optional<Text> answer(const Text& kind, const std::vector<kit::FileType>& types, const Text& title,
              const Text& folder);
  Control& add(const Text& window, Control control);
  std::map<Text, Control> controls_;
};
