#pragma once
// Work tables made for tests: an empty dBASE table with given fields, and
// one filled from comma-separated lines through the engine's own append.

#include <functional>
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

// A second process that opens the table with the engine, or takes whatever
// `take` takes (true when it got it), and holds it until the object goes or
// kill() ends the process abruptly.
class Holder {
 public:
  explicit Holder(const Text& table);
  explicit Holder(const std::function<bool()>& take);
  ~Holder();
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  // Whether the other process got the table.
  bool holds() const { return state_ == 'o'; }
  void kill();

 private:
  void end();
  int toParent_[2]{-1, -1};
  int toChild_[2]{-1, -1};
  int pid_ = 0;
  char state_ = 0;
};

}  // namespace table_files
