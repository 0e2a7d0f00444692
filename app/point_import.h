#pragma once
// The import of the converter output into the work table: the second half
// of the batch and import step, after the converter has written its file.

#include "tarvik_system.h"

// Opens "Tarvik", empties it, appends the rows of "Tarvik.csv" whose x is
// a number, shows the record count in LABEL_5 of the main window and closes
// the table.
void importPoints(TarvikSystem& system);
