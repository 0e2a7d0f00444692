#pragma once
// The conversion command of the menu "Datei": one call is one whole
// conversion, from saving the settings to the track and the profile.

#include "tarvik_system.h"

void FUMWANDLUNG(TarvikSystem& system);

// True for a target path that the conversion accepts: at least 11
// characters, ending in ".GPX" in any case.
bool isValidTargetPath(const Text& path);
