#pragma once
// The main window "Win_1": its menu, the fixed controls that edit the run
// settings of the track, the logo, the About message and the end of the
// system.

#include "tarvik_system.h"

// The handler of the menu entry "Konvertierung durchführen".
using ConversionCommand = void (*)(TarvikSystem&);

// Defines the window, hidden, with its menu bar and the controls that exist
// from the start, filled from the run settings.
void defineMainWindow(TarvikSystem& system, ConversionCommand conversion);

// Defines the window, then shows it, runs the search for proj.db as its
// init handler and serves it until the system ends.
[[noreturn]] void runMainWindow(TarvikSystem& system, ConversionCommand conversion);

// The About message: one plain box.
void showAbout(TarvikSystem& system);

// The end of the system: commits and closes the open table and releases
// all windows, which ends the process with exit code 0.
[[noreturn]] void FENDE(TarvikSystem& system);
