#pragma once
// The conversion batch "csverzeugen.bat" and the first half of the batch and
// import step: the batch copies the source shapefile into the working folder
// as "inputshape", hands the folder of proj.db to ogr2ogr and has it write
// "Tarvik.csv"; the step runs it and tests the batch's exit status (the
// converter's) and the size and the last line end of that output.

#include "run_settings.h"
#include "text.h"

struct TarvikSystem;

namespace batch_text {

// The folder of proj.db: the path up to its last "/" or "\"; empty when it
// holds neither.
Text projFolder(const Text& projDb);

// The source path up to its last "."; empty when it holds none.
Text sourceBase(const Text& source);

// A text written after "SET NAME=" so that the interpreter reads it
// literally: "%" doubled, "^", "&", "|", "<" and ">" escaped with "^".
Text escapedForSet(const Text& value);

// A text written between double quotes: "%" doubled.
Text escapedInQuotes(const Text& value);

}  // namespace batch_text

// Writes "csverzeugen.bat" into the current folder from the settings as they
// stand now.
void writeConversionBatch(const RunSettings& settings);

// Makes the working folder current, writes and runs the batch, and tests the
// converter call: a batch that cannot be started or ends with a status other
// than 0, and an output that is missing, smaller than 10 bytes or whose last
// line has no line end, are reported and end the system. Otherwise the
// points are imported into the work table.
void FDBFERZEUGEN(TarvikSystem& system);
