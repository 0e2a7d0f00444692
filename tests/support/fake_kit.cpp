/*
 * Stands in for the window kit in tests. Each define call builds a Control and files it under a
 * case-insensitive window-and-control key, while the public vectors record every box, dialog,
 * release and activation in order. The helpers select, type and spin play the user's part by
 * storing a value and then running the control's handler. Dialogs take their answers from a queue,
 * and activate and releaseAllWindows throw ProcessEnded where the real kit would end the process.
 */
#include "fake_kit.h"

#include <gtest/gtest.h>

FakeKit::Control FakeKit::made(const Text& kind, const Text& name, const kit::Geometry& at) {
  Control c;
  c.kind = kind;
  c.name = name;
  c.at = at;
  return c;
}

// Joins the window and control names with "." and applies upperAZ, so names that differ only in
// case share one key.
Text FakeKit::key(const Text& window, const Text& control) {
  return text::upperAZ(window + "." + control);
}

FakeKit::Control& FakeKit::add(const Text& window, Control control) {
  const Text k = key(window, control.name);
  // Defining the same control twice on a window is a test error, not a replacement. The order list
  // keeps the name as given and is not shortened by release.
  if (controls_.count(k)) throw std::logic_error("control defined twice: " + control.name);
  order.push_back(control.name);
  return controls_[k] = std::move(control);
}

void FakeKit::defineWindow(const kit::WindowSpec& spec) { windows.push_back(spec); }

void FakeKit::activate(const Text& window) {
  activated.push_back(window);
  // Both sides are keyed with an empty control name, so window names are compared without regard
  // to case. Every matching window's init handler runs before the process "ends".
  for (const kit::WindowSpec& spec : windows)
    if (key(spec.name, "") == key(window, "") && spec.onInit) spec.onInit();
  throw ProcessEnded();
}

void FakeKit::redraw() { ++redraws; }

void FakeKit::defineTextBox(const Text& window, const kit::TextBoxSpec& spec) {
  Control c = made("textbox", spec.name, spec.at);
  c.value = spec.value;
  c.textHandler = spec.onChange;
  add(window, std::move(c));
}

void FakeKit::defineSpinner(const Text& window, const kit::SpinnerSpec& spec) {
  Control c = made("spinner", spec.name, spec.at);
  c.number = spec.value;
  c.minimum = spec.minimum;
  c.maximum = spec.maximum;
  c.numberHandler = spec.onChange;
  add(window, std::move(c));
}

void FakeKit::defineImage(const Text& window, const kit::ImageSpec& spec) {
  Control c = made("image", spec.name, spec.at);
  c.file = spec.file;
  add(window, std::move(c));
}

bool FakeKit::isDefined(const Text& window, const Text& control) const {
  return controls_.count(key(window, control)) > 0;
}

void FakeKit::release(const Text& window, const Text& control) {
  // erase returns 0 for an unknown key, which makes the release of an undefined control throw.
  if (!controls_.erase(key(window, control)))
    throw std::logic_error("release of an undefined control: " + control);
  released.push_back(control);
}

void FakeKit::defineLabel(const Text& window, const kit::LabelSpec& spec) {
  Control c = made("label", spec.name, spec.at);
  c.caption = spec.caption;
  c.align = spec.align;
  add(window, std::move(c));
}

void FakeKit::defineListBox(const Text& window, const kit::ListBoxSpec& spec) {
  Control c = made("listbox", spec.name, spec.at);
  c.lines = spec.lines;
  c.selected = spec.selected;
  c.handler = spec.onChange;
  add(window, std::move(c));
}

void FakeKit::defineButton(const Text& window, const kit::ButtonSpec& spec) {
  Control c = made("button", spec.name, spec.at);
  c.caption = spec.caption;
  c.handler = spec.onPress;
  add(window, std::move(c));
}

void FakeKit::setBold(const Text& window, const Text& name) { control(window, name).bold = true; }

// Unlike control, a missing list box here throws without also marking the test as failed.
int FakeKit::listValue(const Text& window, const Text& name) const {
  const auto found = controls_.find(key(window, name));
  if (found == controls_.end()) throw std::logic_error("no list box " + name);
  return found->second.selected;
}

void FakeKit::msgInfo(const Text& message, const Text& title) {
  boxes.push_back({message, title, false});
  // The box is recorded before onBox runs, so a handler already sees it in boxes.
  if (onBox) onBox(boxes.back());
}

void FakeKit::msgPlain(const Text& message) {
  boxes.push_back({message, "", true});
  if (onBox) onBox(boxes.back());
}

std::optional<Text> FakeKit::answer(const Text& kind, const std::vector<kit::FileType>& types,
                                    const Text& title, const Text& folder) {
  dialogs.push_back({kind, types, title, folder});
  if (onDialog) onDialog(dialogs.back());
  // With no queued answer, a dialog returns an empty name rather than nullopt. A cancel has to be
  // queued as nullopt explicitly.
  if (dialogAnswers.empty()) return Text();
  std::optional<Text> next = dialogAnswers.front();
  dialogAnswers.pop_front();
  return next;
}

std::optional<Text> FakeKit::getFile(const std::vector<kit::FileType>& types, const Text& title,
                                     const Text& folder) {
  return answer("open", types, title, folder);
}

std::optional<Text> FakeKit::putFile(const std::vector<kit::FileType>& types, const Text& title,
                                     const Text& folder) {
  return answer("save", types, title, folder);
}

void FakeKit::execute(const Text& file) { executed.push_back(file); }

void FakeKit::releaseAllWindows() {
  windowsReleased = true;
  throw ProcessEnded();
}

FakeKit::Control& FakeKit::control(const Text& window, const Text& name) {
  const auto found = controls_.find(key(window, name));
  if (found == controls_.end()) {
    // The failure is recorded even if a caller catches the exception.
    ADD_FAILURE() << "no control " << name << " on " << window;
    throw std::logic_error("no control " + name);
  }
  return found->second;
}

void FakeKit::select(const Text& window, const Text& name, int line) {
  Control& list = control(window, name);
  list.selected = line;
  // The selection is stored before the handler runs, so a handler that calls listValue sees the
  // new line. The same order holds in type and spin.
  if (list.handler) list.handler();
}

void FakeKit::type(const Text& window, const Text& name, const Text& value) {
  Control& box = control(window, name);
  box.value = value;
  if (box.textHandler) box.textHandler(value);
}

void FakeKit::spin(const Text& window, const Text& name, int value) {
  Control& spinner = control(window, name);
  spinner.number = value;
  if (spinner.numberHandler) spinner.numberHandler(value);
}

// Returns the first entry whose caption matches exactly, case included, on any window of that
// name. Only the window name is compared without regard to case.
const kit::MenuEntry& FakeKit::menuEntry(const Text& window, const Text& caption) const {
  for (const kit::WindowSpec& spec : windows)
    if (key(spec.name, "") == key(window, ""))
      for (const kit::MenuPopup& popup : spec.menu)
        for (const kit::MenuEntry& entry : popup.entries)
          if (entry.caption == caption) return entry;
  throw std::logic_error("no menu entry " + caption);
}
