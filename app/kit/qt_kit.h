#pragma once
// The GUI kit over Qt Widgets. Names of windows and controls are matched
// without regard to the case of A-Z; every text crosses into Qt as UTF-8.
// Every handler the kit runs is guarded: a run-time error is appended to
// "ErrorLog.Htm", shown in an error box, and ends the process with exit
// code 0, as every other end of the process does.

#include <QTranslator>
#include <map>
#include <memory>

#include "kit/kit.h"

class QWidget;

namespace kit {

class QtKit : public Kit {
 public:
  // Needs the QApplication. Sets Arial 9 pt as every widget's font and
  // German for Qt's own texts (dialog buttons and questions).
  QtKit();
  ~QtKit() override;

  void defineWindow(const WindowSpec& spec) override;
  [[noreturn]] void activate(const Text& window) override;
  void redraw() override;
  void defineTextBox(const Text& window, const TextBoxSpec& spec) override;
  void defineSpinner(const Text& window, const SpinnerSpec& spec) override;
  void defineImage(const Text& window, const ImageSpec& spec) override;
  bool isDefined(const Text& window, const Text& control) const override;
  void release(const Text& window, const Text& control) override;
  void defineLabel(const Text& window, const LabelSpec& spec) override;
  void defineListBox(const Text& window, const ListBoxSpec& spec) override;
  void defineButton(const Text& window, const ButtonSpec& spec) override;
  void setBold(const Text& window, const Text& control) override;
  int listValue(const Text& window, const Text& control) const override;
  void msgInfo(const Text& message, const Text& title) override;
  void msgPlain(const Text& message) override;
  std::optional<Text> getFile(const std::vector<FileType>& types, const Text& title,
                              const Text& folder) override;
  std::optional<Text> putFile(const std::vector<FileType>& types, const Text& title,
                              const Text& folder) override;
  void execute(const Text& file) override;
  [[noreturn]] void releaseAllWindows() override;

  // Runs one step at the kit's edge; an error escaping it is reported and
  // ends the process. Used for every handler and for the start-up.
  void guard(const std::function<void()>& step);

  // The widget of a window (empty control name) or of one of its controls;
  // nullptr when there is none.
  QWidget* widget(const Text& window, const Text& control = Text()) const;

  // Ends the process with exit code 0, without running anything more.
  [[noreturn]] static void endProcess();

 private:
  struct Window;
  Window& window(const Text& name) const;
  QWidget& control(const Text& window, const Text& name) const;
  void place(const Text& window, const Text& name, QWidget* control, const Geometry& at);
  std::optional<Text> fileDialog(bool save, const std::vector<FileType>& types, const Text& title,
                                 const Text& folder);
  [[noreturn]] void report(const Text& account);

  std::map<Text, std::unique_ptr<Window>> windows_;
  QTranslator translator_;
};

}  // namespace kit
