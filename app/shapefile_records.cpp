#include "shapefile_records.h"

#include <algorithm>

#include "platform/files.h"
#include "table/dbf_file.h"

namespace {

constexpr std::size_t kIndexHeader = 100;
constexpr std::size_t kIndexEntry = 8;
constexpr char kDeleted = '*';

std::uint32_t bigEndian(const Text& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The shapes the index counts: its header gives its own length in 16-bit
// words, and every shape takes one entry after the header.
std::optional<std::int64_t> shapesInIndex(const Text& name) {
  std::FILE* file = platform::openFile(name, "rb");
  if (!file) return std::nullopt;
  Text header(kIndexHeader, '\0');
  const bool read = std::fread(header.data(), 1, header.size(), file) == header.size();
  std::fclose(file);
  const std::uint64_t length = 2 * std::uint64_t{bigEndian(header, 24) & 0x7FFFFFFF};
  if (!read || length < kIndexHeader) return std::nullopt;
  return static_cast<std::int64_t>((length - kIndexHeader) / kIndexEntry);
}

// The records among the first `shapes` of the table that are wholly in the
// file and not marked deleted.
std::optional<std::int64_t> recordsInTable(const Text& name, std::int64_t shapes) {
  const std::optional<Text> bytes = platform::readWholeFile(name);
  const std::optional<dbf::Table> table = bytes ? dbf::parse(*bytes) : std::nullopt;
  if (!table) return std::nullopt;
  const std::int64_t records = std::min(table->count, shapes);
  std::int64_t read = 0;
  for (std::int64_t record = 0; record < records; ++record) {
    if (table->records[static_cast<std::size_t>(record * table->recordSize)] != kDeleted) ++read;
  }
  return read;
}

}  // namespace

std::optional<std::int64_t> recordsTheConverterReads(const Text& base) {
  const std::optional<std::int64_t> shapes = shapesInIndex(base + ".shx");
  return shapes ? recordsInTable(base + ".dbf", *shapes) : std::nullopt;
}
