#pragma once
// The work table engine: one dBASE III table open in work area 1, held in
// memory while it is open and written back at Commit all and Close. Open
// reads the header; the records are read when a step first needs them.
//
// Rules every step relies on:
// - Open closes whatever is open first and takes the table for exclusive use
//   (an OS lock that dies with its holder). A table held by another process,
//   or by another WorkTable of this one, fails to open silently and leaves
//   no table open. A name that matches no file exactly finds one that
//   differs only in the case of its letters.
// - The current order is the index built last, or record-number order. An
//   index keeps equal keys in record-number order. Its file ("<name>.ntx")
//   stays after Close until removeIndexFile removes it.
// - At the end of the table the record number is count + 1 and every field
//   reads empty: 0 for numbers, blanks for text.
//
// Two kinds of failure:
// - Run-time errors, caused by the files and their data, are RuntimeError
//   of subsystem DBFNTX, which the kit reports before the system ends:
//   "Open error" 1001 (table or comma-separated file missing, unreadable or
//   write-protected), "Create error" 1006 (an index file), "Write error"
//   1011 (a write-back that did not reach the disk), "Corruption detected"
//   1012 (no dBASE table), "Data width error" 1021 (a number too wide for
//   its field) and "Workarea not in use" 2001 (a step on a table that could
//   not be opened).
// - Programming faults are std::logic_error: a field name or position that
//   the table does not have, a text field read or written as a number, a
//   seek without an index, an index key that names no field. The steps
//   check the work table's layout when they open it (work_table_layout.h),
//   so a table of another layout never gets this far.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <variant>

#include "table/csv_rows.h"
#include "table/dbf_file.h"
#include "text.h"

class WorkTable {
 public:
  // A field's stored value: a number field reads as double, a text field as
  // its full width of bytes (trailing blanks included).
  using Value = std::variant<double, Text>;
  // A condition is evaluated on the record under the pointer.
  using Condition = std::function<bool(const WorkTable&)>;
  // An append's condition is tested on a row's values as the text holds
  // them, before anything of the row is stored; without one every row is
  // appended.
  using RowCondition = std::function<bool(const csv::Row& values)>;

  WorkTable();
  ~WorkTable();
  WorkTable(const WorkTable&) = delete;
  WorkTable& operator=(const WorkTable&) = delete;

  void open(const Text& name);                                           // 1 Open
  void empty();                                                          // 2 Empty
  void appendFromCsv(const Text& fileName, const RowCondition& c = {});  // 3 Append
  void buildIndex(const Text& indexName, std::string_view key);          // 4 Build index
  void seek(const Value& key);                                           // 5 Seek
  void skip();                                                           // 6 Skip
  void goTo(std::int64_t recordNumber);                                  // 7 Go to record
  void goTop();                                                          // 8 Go to top
  void locate(const Condition& condition);                               // 9 Locate
  void replaceAll(std::string_view field, double value);                 // 10 Replace over all
  // 11 Set filter; the text is the condition as a reader writes it and
  // plays no part in the selection.
  void setFilter(const Condition& condition, const Text& text);

  // 12 Read field, by name (without regard to case) or by position (0-based).
  Value read(std::string_view field) const;
  Value read(int field) const;
  double number(std::string_view field) const;
  Text text(std::string_view field) const;
  double number(int field) const;
  Text text(int field) const;
  int fieldIndex(std::string_view field) const;  // -1 when there is none
  int fieldCount() const;
  const dbf::Field& field(int index) const;  // 0-based

  void write(std::string_view field, double value);  // 13 Write field
  void write(int field, double value);

  std::int64_t recordCount() const;   // 14 Record count
  std::int64_t recordNumber() const;  // 15 Record number
  bool eof() const;                   // 16 End-of-table test
  void commitAll();                   // 17 Commit all
  void close();                       // 18 Close
  bool isOpen() const;
  // The name of the open table's file, as opened.
  const Text& fileName() const;

  // Removes the file that building the index `indexName` made; works with
  // no table open. A file that cannot be removed stays, unreported.
  static void removeIndexFile(const Text& indexName);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
