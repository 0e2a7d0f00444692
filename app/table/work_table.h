#pragma once
// The work table engine: one dBASE III table open in work area 1, held in
// memory while it is open and written back at Commit all and Close.
//
// Rules every step relies on:
// - Open closes whatever is open first and takes the table for exclusive use
//   (an OS lock that dies with its holder). A table held by another process,
//   or by another WorkTable of this one, fails to open silently and leaves
//   no table open. A name that matches no file exactly finds one that
//   differs only in the case of its letters.
// - The current order is the index built last, or record-number order. An
//   index keeps equal keys in record-number order.
// - At the end of the table the record number is count + 1 and every field
//   reads empty: 0 for numbers, blanks for text.
// - Failures are RuntimeError: "Open error" 1001, "Create error" 1006,
//   "Data width error" 1021, "Workarea not in use" 2001 (subsystem DBFNTX).

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <variant>

#include "text.h"

class WorkTable {
 public:
  // A field's stored value: a number field reads as double, a text field as
  // its full width of bytes (trailing blanks included).
  using Value = std::variant<double, Text>;
  // A condition is evaluated on the record under the pointer.
  using Condition = std::function<bool(const WorkTable&)>;

  WorkTable();
  ~WorkTable();
  WorkTable(const WorkTable&) = delete;
  WorkTable& operator=(const WorkTable&) = delete;

  void open(const Text& name);                                  // 1 Open
  void empty();                                                 // 2 Empty
  void appendFromCsv(const Text& fileName, const Condition& c); // 3 Append
  void buildIndex(const Text& indexName, std::string_view key); // 4 Build index
  void seek(const Value& key);                                  // 5 Seek
  void skip();                                                  // 6 Skip
  void goTo(std::int64_t recordNumber);                         // 7 Go to record
  void goTop();                                                 // 8 Go to top
  void locate(const Condition& condition);                      // 9 Locate
  void replaceAll(std::string_view field, double value);        // 10 Replace over all
  void setFilter(const Condition& condition, const Text& text); // 11 Set filter

  // 12 Read field, by name (without regard to case) or by position (0-based).
  Value read(std::string_view field) const;
  double number(std::string_view field) const;
  Text text(std::string_view field) const;
  double number(int field) const;
  Text text(int field) const;
  int fieldIndex(std::string_view field) const;  // -1 when there is none

  void write(std::string_view field, double value);  // 13 Write field
  void write(int field, double value);

  std::int64_t recordCount() const;   // 14 Record count
  std::int64_t recordNumber() const;  // 15 Record number
  bool eof() const;                   // 16 End-of-table test
  void commitAll();                   // 17 Commit all
  void close();                       // 18 Close
  bool isOpen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
