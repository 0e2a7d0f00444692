#include "table/csv_rows.h"

#include <algorithm>
#include <string>

namespace csv {

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::string_view kValueEnds = ",\r\n";

// The length of the line end at `at` (CR, LF, CR LF or LF CR).
std::size_t lineEndLength(std::string_view bytes, std::size_t at) {
  const char other = bytes[at] == '\r' ? '\n' : '\r';
  return at + 1 < bytes.size() && bytes[at + 1] == other ? 2 : 1;
}

// Reads the row that begins at `at` into `values` and returns where the
// next one begins (the size of the bytes after the last row). `open` is
// set when a quoted value runs to the end of the bytes.
std::size_t readRow(std::string_view bytes, std::size_t at, Row& values, bool& open) {
  values.clear();
  for (;;) {
    while (at < bytes.size() && bytes[at] == ' ') ++at;
    std::size_t end;
    if (at < bytes.size() && bytes[at] == '"') {
      const std::size_t close = bytes.find('"', at + 1);
      if (close == std::string_view::npos) {
        open = true;
        values.push_back(bytes.substr(at + 1));
        return bytes.size();
      }
      values.push_back(bytes.substr(at + 1, close - at - 1));
      end = bytes.find_first_of(kValueEnds, close + 1);
    } else {
      end = bytes.find_first_of(kValueEnds, at);
      values.push_back(bytes.substr(at, end == std::string_view::npos ? end : end - at));
    }
    if (end == std::string_view::npos) return bytes.size();
    if (bytes[end] != ',') return end + lineEndLength(bytes, end);
    at = end + 1;
  }
}

}  // namespace

bool forEachRow(std::string_view bytes, const std::function<void(const Row&)>& onRow) {
  std::string cleaned;
  if (bytes.find(kCtrlZ) != std::string_view::npos) {
    cleaned.reserve(bytes.size());
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(cleaned),
                 [](char c) { return c != kCtrlZ; });
    bytes = cleaned;
  }
  Row values;
  bool open = false;
  for (std::size_t start = 0; start < bytes.size();) {
    start = readRow(bytes, start, values, open);
    onRow(values);
  }
  return !open;
}

std::optional<std::int64_t> rowCount(std::string_view bytes) {
  std::int64_t rows = 0;
  if (!forEachRow(bytes, [&rows](const Row&) { ++rows; })) return std::nullopt;
  return rows;
}

}  // namespace csv
