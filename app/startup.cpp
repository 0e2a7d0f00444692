#include "startup.h"

#include "platform/files.h"
#include "platform/single_instance.h"
#include "settings_file.h"
#include "working_folder.h"

namespace {

// The batch interpreter is installed beside the program file.
const Text kInterpreter = "tarvik-cmd";

}  // namespace

// Date format, languages and code page reach no output of the system: dates
// appear only in the error log, which writes dd.mm.yyyy itself, and text is
// held as Windows-1252 throughout. So the start-up has no step for them.
bool startUp(TarvikSystem& system, const std::string& osProgramFile) {
  system.settings = RunSettings();
  // A current folder that cannot be named (removed, or a path too long)
  // stays the working folder as "./"; forming one from an empty path would
  // give the root of the file system.
  system.osWorkingFolder = platform::osCurrentFolder();
  const Text current = text::fromUtf8(system.osWorkingFolder);
  system.settings.MVERZEICHNIS = current.empty() ? "./" : formWorkingFolder(current);
  if (!platform::claimSingleInstance(text::fromUtf8(osProgramFile))) return false;
  // By the exact path: a folder that Windows-1252 cannot name would read as
  // another folder, one of question marks.
  system.osCommandInterpreter =
      osProgramFile.substr(0, osProgramFile.find_last_of('/') + 1) + kInterpreter;
  readSettingsFile(system.settings);
  // Work area 1 is the system's one WorkTable; it starts with no table open.
  return true;
}
