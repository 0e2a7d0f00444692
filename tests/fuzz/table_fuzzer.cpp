// Feeds arbitrary bytes to the append as the converter output and checks
// what the table stores: every number field holds the Number text of the
// value it reads back (or asterisks and reads 0), every text field its
// width, and the file written at close reads back with the same records.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "number_text.h"
#include "platform/files.h"
#include "table/dbf_file.h"
#include "table/work_table.h"

namespace {

const std::vector<dbf::Field> kFields = {
    {"SEGID", 'N', 4, 0},     {"STARTSTOP", 'C', 5, 0}, {"X", 'N', 7, 2},
    {"Y", 'N', 1, 0},         {"T", 'C', 1, 0},         {"LONGITUDE", 'N', 11, 6},
    {"W", 'N', 20, 3}};

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "table fuzzer: %s\n", what);
  std::abort();
}

std::string& folderMade() {
  static std::string folder;
  return folder;
}

void removeFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folderMade(), ignored);
}

Text workFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-fuzz-XXXXXX").string();
  check(::mkdtemp(pattern.data()) != nullptr, "no temporary folder");
  folderMade() = pattern;
  std::atexit(removeFolder);
  return pattern + "/";
}

void checkStoredRecord(const WorkTable& table) {
  for (std::size_t at = 0; at < kFields.size(); ++at) {
    const dbf::Field& field = kFields[at];
    const Text stored = table.text(static_cast<int>(at));
    check(stored.size() == static_cast<std::size_t>(field.width), "stored width");
    if (!field.isNumber()) continue;
    const double value = table.number(static_cast<int>(at));
    if (stored.front() == '*') check(value == 0, "asterisks read as 0");
    else check(dbf::numberText(value, field.width, field.decimals) == stored, "number text");
  }
}

// The number rules on the input itself: reading gives a finite value, and
// the fast whole-number form agrees with the general Number text.
void checkNumberText(std::string_view bytes) {
  const double value = dbf::readNumber(bytes.substr(0, 40));
  check(std::isfinite(value), "finite reading");
  check(std::isfinite(dbf::readFieldValue(bytes.substr(0, 40), 11)), "finite field value");
  const int width = bytes.empty() ? 10 : 1 + static_cast<unsigned char>(bytes[0]) % 20;
  const int decimals = bytes.size() < 2 ? 0 : static_cast<unsigned char>(bytes[1]) % width;
  check(dbf::numberText(value, width, decimals) == number_text::format(value, width, decimals),
        "fast number text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Text folder = workFolder();
  static const Text tableName = folder + "T.dbf";
  static const Text csvName = folder + "in.csv";
  static const bool created = dbf::createTable(tableName, kFields);
  check(created, "table not created");

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkNumberText(bytes);
  check(platform::writeWholeFile(csvName, Text(bytes)), "input not written");

  WorkTable table;
  table.open(tableName);
  table.empty();
  std::int64_t rows = 0;
  table.appendFromCsv(csvName, [&rows](const csv::Row& values) {
    return ++rows % 3 != 0 || (values.size() > 2 && dbf::isNumber(values[2]));
  });
  const std::int64_t count = table.recordCount();
  check(count <= rows, "more records than rows");
  for (table.goTop(); !table.eof(); table.skip()) checkStoredRecord(table);
  table.close();

  const std::optional<Text> file = platform::readWholeFile(tableName);
  check(file.has_value(), "table not read back");
  const std::optional<dbf::Table> back = dbf::parse(*file);
  check(back && back->count == count, "records written");
  return 0;
}
