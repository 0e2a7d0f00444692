#pragma once
// The dBASE III table file: a 32-byte header, one 32-byte descriptor per
// field, a 0x0D terminator, the fixed-width records (each led by its
// deletion flag) and a closing 0x1A. Numbers are stored as right-aligned
// text, text fields as their bytes padded with blanks.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "text.h"

namespace dbf {

struct Field {
  Text name;        // at most 10 characters
  char type = 'C';  // 'C' text, 'N' number; others are read as text
  int width = 1;    // 1 to 255
  int decimals = 0;
  int offset = 0;  // from the start of the record (the flag is byte 0)

  bool isNumber() const { return type == 'N' || type == 'F'; }
};

struct Table {
  std::vector<Field> fields;
  int recordSize = 1;  // the deletion flag and every field
  std::int64_t count = 0;
  Text records;                   // count * recordSize bytes
  unsigned char language = 0x03;  // code page mark: Windows-1252
};

// A table without records; the offsets and record size follow the fields.
Table makeTable(std::vector<Field> fields);

// Fills `into` with the next `count` bytes of a file; false when it cannot.
using Reader = std::function<bool(char* into, std::size_t count)>;

// The table of a file of `fileSize` bytes whose header `read` reads from
// its start: fields, record size and count, the count being the records
// wholly in the file and never more than the header says. The records are
// not read; `read` stands at the first of them afterwards. Nothing when
// the header does not describe a dBASE table or cannot be read.
std::optional<Table> readHeader(const Reader& read, std::uint64_t fileSize);

// The table from a file's bytes; nothing when the header does not describe
// a dBASE table. Records beyond the end of the bytes are not kept.
std::optional<Table> parse(std::string_view bytes);

// What a table's file holds before its records, with today's date as the
// date of the last change; the records and the end mark follow it.
Text headerBytes(const Table& table);
inline constexpr char kFileEnd = 0x1A;

// The file's bytes: the header, the records and the end mark.
Text serialize(const Table& table);

// Writes an empty table with these fields to a new or emptied file.
bool createTable(const Text& fileName, const std::vector<Field>& fields);

// The stored form of a number in a field of this width and decimals: its
// Number text, w asterisks when it does not fit.
Text numberText(double value, int width, int decimals);

// The number reading rule: blanks and tabs at the start are skipped, then
// an optional sign, digits and at most one decimal point; reading stops at
// the first other character. No digit at all gives 0.
double readNumber(std::string_view text);

// A value of the converter's output as a number field of this width reads
// it: a value in exponent notation (digits followed by e, an optional sign
// and digits, as the converter writes numbers near 0) whole; any other
// value by the reading rule on its first `width` characters.
double readFieldValue(std::string_view value, int width);

// Whether the value, but for blanks around it, is a number: an optional
// sign, digits with at most one decimal point, and an optional exponent.
bool isNumber(std::string_view value);

}  // namespace dbf
