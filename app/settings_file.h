#pragma once
// The settings file "Tarvik.ini": one text of four fields separated by "#"
// (track name, author, description, path of proj.db), no line break, no
// escaping. Values are held and stored as the same Windows-1252 bytes.

#include "run_settings.h"

inline const Text kSettingsFile = "Tarvik.ini";

// The file's bytes for the four values as they stand, untrimmed.
Text settingsText(const RunSettings& settings);

// Takes the four fields by position into the run settings; a field that the
// text lacks becomes empty, and anything after a fourth "#" is ignored.
void readSettingsText(const Text& bytes, RunSettings& settings);

// Step 6 of the start-up: reads "Tarvik.ini" in the current folder when the
// file test finds it; a file that cannot be read gives four empty values.
void readSettingsFile(RunSettings& settings);

// First step of every conversion: rewrites "Tarvik.ini" in the current
// folder. A file that cannot be written keeps its content; nothing is
// reported.
void writeSettingsFile(const RunSettings& settings);
