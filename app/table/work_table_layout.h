#pragma once
// The fields of the work table "Tarvik" as it is shipped in the working
// folder. The system never creates the table; this layout serves the build
// step that makes the empty table, and the tests.
//
// Widths hold a million points: ANZAHL up to N + 1 and LFDNR up to 3N - 1
// need seven digits; X and Y any projected coordinate with its sign;
// LONGITUDE and LATITUDE a sign, three integer digits and six decimals;
// DISTANZ 0 to 10000 with centimetres.

#include <vector>

#include "table/dbf_file.h"

namespace work_table_layout {

std::vector<dbf::Field> fields();

}  // namespace work_table_layout
