#include "shapefile_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/files.h"
#include "table/dbf_file.h"

namespace {

// The index (.shx) and the main file (.shp) begin with the same header.
constexpr std::size_t kHeader = 100;
constexpr std::uint32_t kFileCode = 9994;
constexpr std::size_t kBoxAt = 36;  // xmin, ymin, xmax, ymax, little-endian
constexpr std::size_t kIndexEntry = 8;
constexpr char kDeleted = '*';

std::uint32_t bigEndian(const Text& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

double littleEndianDouble(const Text& bytes, std::size_t at) {
  std::uint64_t bits = 0;
  for (std::size_t i = 8; i-- > 0;) bits = bits << 8 | static_cast<unsigned char>(bytes[at + i]);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The first bytes of the file, as many as a header holds; nothing when the
// file is shorter or cannot be read.
std::optional<Text> headerOf(const Text& name) {
  const platform::InputFile file = platform::openForReading(name);
  if (!file) return std::nullopt;
  Text header(kHeader, '\0');
  if (std::fread(header.data(), 1, header.size(), file.get()) != header.size()) return std::nullopt;
  return header;
}

// The shapes the index counts: its header gives its own length in 16-bit
// words, and every shape takes one entry after the header.
std::optional<std::int64_t> shapesInIndex(const Text& name) {
  const std::optional<Text> header = headerOf(name);
  if (!header) return std::nullopt;
  const std::uint64_t length = 2 * std::uint64_t{bigEndian(*header, 24) & 0x7FFFFFFF};
  if (length < kHeader) return std::nullopt;
  return static_cast<std::int64_t>((length - kHeader) / kIndexEntry);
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

std::optional<ShapeExtent> shapefileExtent(const Text& shpPath) {
  const std::optional<Text> header = headerOf(shpPath);
  if (!header || bigEndian(*header, 0) != kFileCode) return std::nullopt;
  const ShapeExtent box{
      littleEndianDouble(*header, kBoxAt), littleEndianDouble(*header, kBoxAt + 8),
      littleEndianDouble(*header, kBoxAt + 16), littleEndianDouble(*header, kBoxAt + 24)};
  const bool finite = std::isfinite(box.xmin) && std::isfinite(box.ymin) &&
                      std::isfinite(box.xmax) && std::isfinite(box.ymax);
  if (!finite || box.xmin > box.xmax || box.ymin > box.ymax) return std::nullopt;
  return box;
}
