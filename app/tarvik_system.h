#pragma once
// Everything one run of the system shares: the run settings, the kit and
// the one work area. Handlers take it by reference; they share nothing else.

#include <string>

#include "kit/kit.h"
#include "run_settings.h"
#include "table/work_table.h"

struct TarvikSystem {
  explicit TarvikSystem(kit::Kit& kit) : kit(kit) {}

  RunSettings settings;
  kit::Kit& kit;
  WorkTable table;             // work area 1
  // The program that runs "csverzeugen.bat", its path as the operating
  // system names it (UTF-8).
  std::string osCommandInterpreter;
  // The current folder at start as the operating system names it (UTF-8);
  // empty when it could not be named.
  std::string osWorkingFolder;

  // False when Windows-1252 cannot name that folder exactly: the working
  // folder's text then names another folder, or none.
  bool workingFolderNamed() const { return text::fromUtf8Exactly(osWorkingFolder).has_value(); }
};

// The main window's name, as every handler passes it to the kit.
inline const Text kMainWindow = "Win_1";
