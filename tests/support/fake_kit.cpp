#include "fake_kit.h"

#include <gtest/gtest.h>

Text FakeKit::key(const Text& window, const Text& control) {
  Text k = window + "." + control;
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return k;
}

FakeKit::Control& FakeKit::add(const Text& window, Control control) {
  const Text k = key(window, control.name);
  if (controls_.count(k)) throw std::logic_error("control defined twice: " + control.name);
  return controls_[k] = std::move(control);
}

bool FakeKit::isDefined(const Text& window, const Text& control) const {
  return controls_.count(key(window, control)) > 0;
}

void FakeKit::release(const Text& window, const Text& control) {
  if (!controls_.erase(key(window, control)))
    throw std::logic_error("release of an undefined control: " + control);
  released.push_back(control);
}

void FakeKit::defineLabel(const Text& window, const kit::LabelSpec& spec) {
  Control c;
  c.kind = "label";
  c.name = spec.name;
  c.at = spec.at;
  c.caption = spec.caption;
  c.align = spec.align;
  add(window, std::move(c));
}

void FakeKit::defineListBox(const Text& window, const kit::ListBoxSpec& spec) {
  Control c;
  c.kind = "listbox";
  c.name = spec.name;
  c.at = spec.at;
  c.lines = spec.lines;
  c.selected = spec.selected;
  c.handler = spec.onChange;
  add(window, std::move(c));
}

void FakeKit::defineButton(const Text& window, const kit::ButtonSpec& spec) {
  Control c;
  c.kind = "button";
  c.name = spec.name;
  c.at = spec.at;
  c.caption = spec.caption;
  c.handler = spec.onPress;
  add(window, std::move(c));
}

void FakeKit::setBold(const Text& window, const Text& name) { control(window, name).bold = true; }

int FakeKit::listValue(const Text& window, const Text& name) const {
  const auto found = controls_.find(key(window, name));
  if (found == controls_.end()) throw std::logic_error("no list box " + name);
  return found->second.selected;
}

void FakeKit::msgInfo(const Text& message, const Text& title) {
  boxes.push_back({message, title, false});
  if (onBox) onBox(boxes.back());
}

void FakeKit::msgPlain(const Text& message) {
  boxes.push_back({message, "", true});
  if (onBox) onBox(boxes.back());
}

Text FakeKit::answer(const Text& kind, const std::vector<kit::FileType>& types,
                     const Text& title, const Text& folder) {
  dialogs.push_back({kind, types, title, folder});
  if (dialogAnswers.empty()) return Text();
  Text next = dialogAnswers.front();
  dialogAnswers.pop_front();
  return next;
}

Text FakeKit::getFile(const std::vector<kit::FileType>& types, const Text& title,
                      const Text& folder) {
  return answer("open", types, title, folder);
}

Text FakeKit::putFile(const std::vector<kit::FileType>& types, const Text& title,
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
    ADD_FAILURE() << "no control " << name << " on " << window;
    throw std::logic_error("no control " + name);
  }
  return found->second;
}

void FakeKit::select(const Text& window, const Text& name, int line) {
  Control& list = control(window, name);
  list.selected = line;
  if (list.handler) list.handler();
}
