#include "table/csv_rows.h"

#include <algorithm>
#include <string>

namespace csv {

namespace {

constexpr char kCtrlZ = 0x1A;

void splitValues(std::string_view line, Row& values) {
  values.clear();
  std::size_t at = 0;
  for (;;) {
    while (at < line.size() && line[at] == ' ') ++at;
    std::size_t end;
    if (at < line.size() && line[at] == '"') {
      const std::size_t close = line.find('"', at + 1);
      values.push_back(line.substr(at + 1, close == std::string_view::npos ? close : close - at - 1));
      if (close == std::string_view::npos) return;
      end = line.find(',', close + 1);
    } else {
      end = line.find(',', at);
      values.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
    }
    if (end == std::string_view::npos) return;
    at = end + 1;
  }
}

// The length of the line end at `at` (CR, LF, CR LF or LF CR).
std::size_t lineEndLength(std::string_view bytes, std::size_t at) {
  const char other = bytes[at] == '\r' ? '\n' : '\r';
  return at + 1 < bytes.size() && bytes[at + 1] == other ? 2 : 1;
}

}  // namespace

void forEachRow(std::string_view bytes, const std::function<void(const Row&)>& onRow) {
  std::string cleaned;
  if (bytes.find(kCtrlZ) != std::string_view::npos) {
    cleaned.reserve(bytes.size());
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(cleaned),
                 [](char c) { return c != kCtrlZ; });
    bytes = cleaned;
  }
  Row values;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    splitValues(bytes.substr(start, end - start), values);
    onRow(values);
    start = end < bytes.size() ? end + lineEndLength(bytes, end) : end;
  }
}

std::int64_t recordCount(std::string_view bytes) {
  std::int64_t records = 0;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '"') quoted = !quoted;
    if (quoted || (bytes[at] != '\r' && bytes[at] != '\n')) continue;
    ++records;
    at += lineEndLength(bytes, at) - 1;
    start = at + 1;
  }
  return records + (start < bytes.size() ? 1 : 0);
}

}  // namespace csv
