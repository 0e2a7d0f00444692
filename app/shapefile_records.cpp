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

// The records among the first `shapes` of the table in `file`, of `size`
// bytes, that are wholly in the file and not marked deleted; the records
// are read block by block, their deletion flags counted.
std::optional<std::int64_t> recordsRead(std::FILE* file, std::int64_t size, std::int64_t shapes) {
  constexpr std::int64_t kBlockRecords = 4096;
  const dbf::Reader read = [file](char* into, std::size_t count) {
    return std::fread(into, 1, count, file) == count;
  };
  const std::optional<dbf::Table> table =
      size < 0 ? std::nullopt : dbf::readHeader(read, static_cast<std::uint64_t>(size));
  if (!table) return std::nullopt;
  const auto recordSize = static_cast<std::size_t>(table->recordSize);
  Text block(recordSize * kBlockRecords, '\0');
  std::int64_t kept = 0;
  for (std::int64_t left = std::min(table->count, shapes); left > 0; left -= kBlockRecords) {
    const auto records = static_cast<std::size_t>(std::min(left, kBlockRecords));
    if (!read(block.data(), records * recordSize)) return std::nullopt;
    for (std::size_t record = 0; record < records; ++record)
      if (block[record * recordSize] != kDeleted) ++kept;
  }
  return kept;
}

std::optional<std::int64_t> recordsInTable(const Text& name, std::int64_t shapes) {
  const platform::InputFile file = platform::openForReading(name);
  if (!file) return std::nullopt;
  return recordsRead(file.get(), platform::fileSize(name), shapes);
}

}  // namespace

std::optional<std::int64_t> recordsTheConverterReads(const Text& base) {
  const std::optional<std::int64_t> shapes = shapesInIndex(base + ".shx");
  return shapes ? recordsInTable(base + ".dbf", *shapes) : std::nullopt;
}
