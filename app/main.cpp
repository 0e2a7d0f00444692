// Entry point: wires the Qt kit and the start-up together and hands over
// to the main window, whose message loop runs until the process ends.

#include <QApplication>

#include "kit/qt_kit.h"
#include "main_window.h"
#include "platform/files.h"
#include "startup.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kit::QtKit kit;
  TarvikSystem system(kit);
  bool running = false;
  kit.guard([&] { running = startUp(system, platform::programFile()); });
  if (!running) return 0;
  kit.guard([&] { runMainWindow(system); });
  return 0;
}
