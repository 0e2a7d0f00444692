/*
 * Converts text between Windows-1252 bytes and UTF-8, and supplies the case, comparison and
 * trimming helpers used on field names and marks. Bytes 0x80 to 0x9F go through the table of code
 * points. Every other byte is its own code point. fromUtf8 turns what it cannot map into '?', and
 * fromUtf8Exactly re-encodes the result to find out whether anything was lost.
 */
#include "text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace text {

namespace {

// Code points of Windows-1252 bytes 0x80 to 0x9F.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t codePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// Inverse of codePoint: for example U+20AC is found at table slot 0 and gives 0x80. The result is
// -1 when no Windows-1252 byte has that code point.
int byteFor(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

// Three bytes at most are enough, because every code point that codePoint yields is below 0x10000.
void appendUtf8(Text& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at value[i]; returns its length, 0 when broken.
std::size_t decodeUtf8(std::string_view value, std::size_t i, char32_t& cp) {
  const auto lead = static_cast<unsigned char>(value[i]);
  // Lead bytes 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx start sequences of 1 to 4 bytes. A stray
  // continuation byte or any other lead gives 0.
  std::size_t length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
  if (length == 0 || i + length > value.size()) return 0;
  // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  cp = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(value[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  return length;
}

}  // namespace

bool equals(std::string_view value, std::string_view word) { return value.starts_with(word); }

Text upper(std::string_view value) {
  Text out(value);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') c = static_cast<char>(byte - 32);
    // Tests the unchanged byte, so only ä, ö and ü, moved down by 0x20, become Ä, Ö and Ü. Other
    // accented letters keep their case.
    if (byte == 0xE4 || byte == 0xF6 || byte == 0xFC) c = static_cast<char>(byte - 32);
  }
  return out;
}

namespace {

char upperAZ(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

Text upperAZ(std::string_view value) {
  Text out(value);
  for (char& c : out) c = upperAZ(c);
  return out;
}

// Compared in place: field names are looked up by this on every read.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // Folds only a to z, and strings of different lengths never match.
  return std::ranges::equal(
      a, b, {}, [](char c) { return upperAZ(c); }, [](char c) { return upperAZ(c); });
}

Text trim(std::string_view value) {
  std::size_t begin = 0;
  // Leading tabs and line ends are dropped, but at the end only spaces are.
  while (begin < value.size() && (value[begin] == ' ' || value[begin] == '\t' ||
                                  value[begin] == '\r' || value[begin] == '\n'))
    ++begin;
  std::size_t end = value.size();
  while (end > begin && value[end - 1] == ' ') --end;
  return Text(value.substr(begin, end - begin));
}

Text toUtf8(std::string_view cp1252) {
  Text out;
  out.reserve(cp1252.size());
  for (char c : cp1252) appendUtf8(out, codePoint(static_cast<unsigned char>(c)));
  return out;
}

Text fromUtf8(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t length = decodeUtf8(utf8, i, cp);
    const int byte = length == 0 ? -1 : byteFor(cp);
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += length == 0 ? 1 : length;
  }
  return out;
}

std::optional<Text> fromUtf8Exactly(std::string_view utf8) {
  Text cp1252 = fromUtf8(utf8);
  // Catches every '?' substitution and also overlong sequences, which decode but re-encode
  // shorter. A literal '?' in the input still passes.
  if (toUtf8(cp1252) != utf8) return std::nullopt;
  return cp1252;
}

}  // namespace text
