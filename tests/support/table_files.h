#pragma once
// Work tables made for tests: an empty dBASE table with given fields, and
// one filled from comma-separated lines through the engine's own append.

#include <vector>

#include "table/dbf_file.h"
#include "text.h"

namespace table_files {

// The ten fields of the system's work table, as data/ ships it.
std::vector<dbf::Field> workTableFields();

// Writes an empty table; fails the test when it cannot.
void create(const Text& fileName, const std::vector<dbf::Field>& fields);

// Writes a table and appends every line of `csv` (no condition).
void createFilled(const Text& fileName, const std::vector<dbf::Field>& fields, const Text& csv);

}  // namespace table_files
