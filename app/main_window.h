#pragma once
// The main window "Win_1": its menu, the fixed controls that edit the run
// settings of the track, the logo, the About message and the end of the
// system.

#include "conversion_command.h"
#include "system_end.h"  // "Programm Ende"
#include "tarvik_system.h"

// The handler of the menu entry "Konvertierung durchführen"; tests put
// another one in its place.
using ConversionCommand = void (*)(TarvikSystem&);

// Defines the window, hidden, with its menu bar and the controls that exist
// from the start, filled from the run settings.
void defineMainWindow(TarvikSystem& system, ConversionCommand conversion = FUMWANDLUNG);

// Defines the window, then shows it, runs the search for proj.db as its
// init handler and serves it until the system ends.
[[noreturn]] void runMainWindow(TarvikSystem& system, ConversionCommand conversion = FUMWANDLUNG);

// The About message: one plain box.
void showAbout(TarvikSystem& system);
