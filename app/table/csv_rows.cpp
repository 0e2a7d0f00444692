#include "table/csv_rows.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "text.h"

namespace csv {

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kBlock = 1 << 16;

// The length of the line end at `at` (CR, LF, CR LF or LF CR).
std::size_t lineEndLength(std::string_view bytes, std::size_t at) {
  const char other = bytes[at] == '\r' ? '\n' : '\r';
  return at + 1 < bytes.size() && bytes[at + 1] == other ? 2 : 1;
}

// Where the value or the rest of a value from `at` on ends: at a comma or
// a line end; npos at the end of the bytes. Values are short, so a plain
// loop beats a search for any of several bytes.
std::size_t valueEnd(std::string_view bytes, std::size_t at) {
  for (; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (c == ',' || c == '\r' || c == '\n') return at;
  }
  return std::string_view::npos;
}

// Where the quoted value whose text begins at `at` ends: at the first
// double quote that is not one of a pair, since the converter doubles a
// double quote inside a value; npos when it runs to the end of the bytes.
// A quote that is the last byte closes the value, as nothing follows it;
// if more comes, the row is read again. `doubled` is set when the value
// holds a pair.
std::size_t closingQuote(std::string_view bytes, std::size_t at, bool& doubled) {
  for (std::size_t quote = bytes.find('"', at);; quote = bytes.find('"', quote + 2)) {
    if (quote == std::string_view::npos || quote + 1 == bytes.size() || bytes[quote + 1] != '"')
      return quote;
    doubled = true;
  }
}

// A quoted value's text with each pair of double quotes made one, kept in
// `room`, which the row's other values may also point into: it has room for
// them all, so it never moves.
std::string_view undoubled(std::string_view quoted, Text& room) {
  const std::size_t from = room.size();
  for (std::size_t at = 0; at < quoted.size(); ++at) {
    room += quoted[at];
    if (quoted[at] == '"') ++at;
  }
  return std::string_view(room).substr(from);
}

// Reads the row at the start of `bytes` into `values` and returns where the
// next one begins (the size of the bytes after the last row). `open` is set
// when a quoted value runs to the end of the bytes.
std::size_t readRow(std::string_view bytes, Row& values, Text& room, bool& open) {
  values.clear();
  room.clear();
  room.reserve(bytes.size());
  std::size_t at = 0;
  for (;;) {
    while (at < bytes.size() && bytes[at] == ' ') ++at;
    std::size_t end;
    if (at < bytes.size() && bytes[at] == '"') {
      bool doubled = false;
      const std::size_t close = closingQuote(bytes, at + 1, doubled);
      const std::string_view quoted =
          bytes.substr(at + 1, close == std::string_view::npos ? close : close - at - 1);
      values.push_back(doubled ? undoubled(quoted, room) : quoted);
      if (close == std::string_view::npos) {
        open = true;
        return bytes.size();
      }
      end = valueEnd(bytes, close + 1);
    } else {
      end = valueEnd(bytes, at);
      values.push_back(bytes.substr(at, end == std::string_view::npos ? end : end - at));
    }
    if (end == std::string_view::npos) return bytes.size();
    if (bytes[end] != ',') return end + lineEndLength(bytes, end);
    at = end + 1;
  }
}

// The bytes read but not yet taken by a row, and the reading of more.
class Pending {
 public:
  explicit Pending(const Source& read) : read_(read), buffer_(kBlock, '\0') {}

  std::string_view bytes() const { return {buffer_.data() + begin_, end_ - begin_}; }
  void take(std::size_t count) { begin_ += count; }
  bool atEnd() const { return atEnd_; }
  bool failed() const { return failed_; }

  // Reads the next block behind the pending bytes, without its Ctrl-Z; at
  // the end of the text, or at a read error, atEnd() is true afterwards.
  void readMore() {
    makeRoom();
    const std::optional<std::size_t> got = read_(buffer_.data() + end_, buffer_.size() - end_);
    if (!got) return fail();
    if (*got == 0) {
      atEnd_ = true;
      return;
    }
    char* const from = buffer_.data() + end_;
    end_ = static_cast<std::size_t>(std::remove(from, from + *got, kCtrlZ) - buffer_.data());
  }

 private:
  void makeRoom() {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (end_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
  }
  // Only the lines read whole take part.
  void fail() {
    const std::size_t lastEnd = bytes().find_last_of("\r\n");
    end_ = lastEnd == std::string_view::npos ? begin_ : begin_ + lastEnd;
    atEnd_ = failed_ = true;
  }

  const Source& read_;
  std::string buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool atEnd_ = false, failed_ = false;
};

}  // namespace

Source fileSource(std::FILE* file) {
  return [file](char* into, std::size_t room) -> std::optional<std::size_t> {
    const std::size_t got = std::fread(into, 1, room, file);
    if (got == 0 && std::ferror(file)) return std::nullopt;
    return got;
  };
}

Source bytesSource(std::string_view bytes) {
  return [bytes](char* into, std::size_t room) mutable -> std::optional<std::size_t> {
    const std::size_t count = std::min(room, bytes.size());
    std::copy_n(bytes.data(), count, into);
    bytes.remove_prefix(count);
    return count;
  };
}

End forEachRow(const Source& read, const std::function<void(const Row&)>& onRow) {
  Pending pending(read);
  Row values;
  Text room;
  bool open = false;
  for (;;) {
    while (!pending.bytes().empty()) {
      const std::size_t next = readRow(pending.bytes(), values, room, open);
      // A row is whole once a byte follows it, which also tells whether its
      // line end goes on, or at the end of the text.
      if (next == pending.bytes().size() && !pending.atEnd()) break;
      onRow(values);
      pending.take(next);
    }
    if (pending.atEnd()) break;
    open = false;
    pending.readMore();
  }
  if (pending.failed()) return End::ReadError;
  return open ? End::OpenQuote : End::Whole;
}

std::optional<std::int64_t> rowCount(const Source& read) {
  std::int64_t rows = 0;
  if (forEachRow(read, [&rows](const Row&) { ++rows; }) != End::Whole) return std::nullopt;
  return rows;
}

std::optional<std::int64_t> rowCount(std::string_view bytes) {
  return rowCount(bytesSource(bytes));
}

}  // namespace csv
