#pragma once
// The work files of the working folder and the fields of the work table
// "Tarvik" as it is shipped there. The system never creates the table; this
// layout serves the build step that makes the empty table, the check of
// every open, and the tests.
//
// Widths hold a million points: ANZAHL up to N + 1 and LFDNR up to 3N - 1
// need seven digits; X and Y any projected coordinate with its sign;
// LONGITUDE and LATITUDE a sign, three integer digits and six decimals;
// DISTANZ 0 to 10000 with centimetres.

#include <vector>

#include "table/dbf_file.h"
#include "table/work_table.h"

namespace work_table_layout {

// The work table, found whatever the case of its letters ("Tarvik.dbf").
inline const Text kTable = "Tarvik";
// The converter's output, which the import reads.
inline const Text kConverterOutput = "Tarvik.csv";
// The batch's copy of the chosen shapefile, which the converter reads: its
// name without extension.
inline const Text kSourceCopy = "inputshape";
// The field of the START and STOP marks.
inline const Text kMarkField = "STARTSTOP";

std::vector<dbf::Field> fields();

// The START or STOP mark of the record under the pointer, trimmed, as the
// conversion's checks and the walk's first point read it.
Text markOf(const WorkTable& record);

// Opens the work table for exclusive use, to fill it anew. When it opens, a
// table of another layout is a run-time error that names what it lacks:
// - the first seven fields are filled by position from the converter's
//   columns, so they must stand in that order;
// - SEGID may be number or text, STARTSTOP is text of at least 5
//   characters, the rest are numbers;
// - LONGITUDE and LATITUDE have six decimals and hold -180 and -90 with
//   them; DISTANZ holds 10000.
// The import would store a value that does not fit as asterisks, which read
// as 0, and the walk would stop half-way with a run-time error. A table
// held elsewhere stays closed, as the engine's open leaves it.
void openWorkTableToFill(WorkTable& table);

// The same for a table that holds the points of this conversion: ANZAHL
// must also hold their count plus 1, LFDNR three times their count.
void openWorkTable(WorkTable& table);

}  // namespace work_table_layout
