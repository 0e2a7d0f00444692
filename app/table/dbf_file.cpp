#include "table/dbf_file.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "number_text.h"
#include "platform/files.h"

namespace dbf {

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr int kNameSize = 11;
constexpr char kFieldsEnd = 0x0D;

unsigned byteAt(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | byteAt(bytes, at + i);
  return value;
}

void putLittleEndian(Text& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

std::optional<Field> parseDescriptor(std::string_view descriptor) {
  Field field;
  const std::string_view name = descriptor.substr(0, kNameSize);
  field.name = Text(name.substr(0, std::min(name.find('\0'), name.size())));
  field.type = descriptor[11];
  field.width = static_cast<int>(byteAt(descriptor, 16));
  field.decimals = static_cast<int>(byteAt(descriptor, 17));
  if (field.width == 0 || field.name.empty()) return std::nullopt;
  return field;
}

Text descriptorOf(const Field& field) {
  Text descriptor(kDescriptorSize, '\0');
  descriptor.replace(0, std::min<std::size_t>(field.name.size(), kNameSize - 1), field.name);
  descriptor[11] = field.type;
  descriptor[16] = static_cast<char>(field.width);
  descriptor[17] = static_cast<char>(field.decimals);
  return descriptor;
}

void layOut(Table& table) {
  table.recordSize = 1;
  for (Field& field : table.fields) {
    field.offset = table.recordSize;
    table.recordSize += field.width;
  }
}

}  // namespace

Table makeTable(std::vector<Field> fields) {
  Table table;
  table.fields = std::move(fields);
  layOut(table);
  return table;
}

std::optional<Table> readHeader(const Reader& read, std::uint64_t fileSize) {
  if (fileSize < kHeaderSize + 1) return std::nullopt;
  Text bytes(kHeaderSize, '\0');
  if (!read(bytes.data(), bytes.size())) return std::nullopt;
  const std::size_t headerSize = littleEndian(bytes, 8, 2);
  const std::size_t recordSize = littleEndian(bytes, 10, 2);
  if (headerSize > fileSize || headerSize < kHeaderSize + 1) return std::nullopt;
  bytes.resize(headerSize);
  if (!read(bytes.data() + kHeaderSize, headerSize - kHeaderSize)) return std::nullopt;
  Table table;
  table.language = static_cast<unsigned char>(bytes[29]);
  for (std::size_t at = kHeaderSize; at + kDescriptorSize <= headerSize && bytes[at] != kFieldsEnd;
       at += kDescriptorSize) {
    std::optional<Field> field =
        parseDescriptor(std::string_view(bytes).substr(at, kDescriptorSize));
    if (!field) return std::nullopt;
    table.fields.push_back(*field);
  }
  layOut(table);
  if (table.fields.empty() || static_cast<std::size_t>(table.recordSize) != recordSize)
    return std::nullopt;
  const std::uint32_t stated = littleEndian(bytes, 4, 4);
  const std::uint64_t present = (fileSize - headerSize) / recordSize;
  table.count = static_cast<std::int64_t>(std::min<std::uint64_t>(stated, present));
  return table;
}

std::optional<Table> parse(std::string_view bytes) {
  std::size_t at = 0;
  std::optional<Table> table = readHeader(
      [&](char* into, std::size_t count) {
        if (count > bytes.size() - at) return false;
        std::copy_n(bytes.data() + at, count, into);
        at += count;
        return true;
      },
      bytes.size());
  if (table)
    table->records = Text(bytes.substr(
        at, static_cast<std::size_t>(table->count) * static_cast<std::size_t>(table->recordSize)));
  return table;
}

Text headerBytes(const Table& table) {
  const std::size_t headerSize = kHeaderSize + kDescriptorSize * table.fields.size() + 1;
  Text bytes(kHeaderSize, '\0');
  bytes[0] = 0x03;
  const std::chrono::year_month_day today{
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  bytes[1] = static_cast<char>(static_cast<int>(today.year()) - 1900);
  bytes[2] = static_cast<char>(static_cast<unsigned>(today.month()));
  bytes[3] = static_cast<char>(static_cast<unsigned>(today.day()));
  putLittleEndian(bytes, 4, static_cast<std::uint32_t>(table.count), 4);
  putLittleEndian(bytes, 8, static_cast<std::uint32_t>(headerSize), 2);
  putLittleEndian(bytes, 10, static_cast<std::uint32_t>(table.recordSize), 2);
  bytes[29] = static_cast<char>(table.language);
  for (const Field& field : table.fields) bytes += descriptorOf(field);
  bytes += kFieldsEnd;
  return bytes;
}

Text serialize(const Table& table) { return headerBytes(table) + table.records + kFileEnd; }

bool createTable(const Text& fileName, const std::vector<Field>& fields) {
  return platform::writeWholeFile(fileName, serialize(makeTable(fields)));
}

Text numberText(double value, int width, int decimals) {
  return number_text::format(value, width, decimals);
}

namespace {

// A number at the start of a text, as far as it is read: blanks and tabs,
// an optional sign, then digits with at most one decimal point.
struct NumberForm {
  bool negative = false;
  bool point = false;
  std::size_t begin = 0;  // the first digit or point
  std::size_t end = 0;    // after the last digit or point read
  int digits = 0;
  int decimals = 0;
  std::uint64_t whole = 0;  // the digits without the point, while they are few
};

// The reading steps are inlined where they are used: numbers are read by
// the million, and a call costs as much as the reading of a short number.
[[gnu::always_inline]] inline NumberForm signedStart(std::string_view text) {
  NumberForm form;
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) form.negative = text[at++] == '-';
  form.begin = form.end = at;
  return form;
}

// Reads on the digits and the point before `limit`, held in locals while
// it reads.
[[gnu::always_inline]] inline void readDigits(std::string_view text, std::size_t limit,
                                              NumberForm& form) {
  std::size_t at = form.end;
  bool point = form.point;
  int digits = form.digits;
  int decimals = form.decimals;
  std::uint64_t whole = form.whole;
  for (; at < limit; ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      ++digits;
      decimals += point ? 1 : 0;
      whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  form.end = at;
  form.point = point;
  form.digits = digits;
  form.decimals = decimals;
  form.whole = whole;
}

NumberForm numberForm(std::string_view text) {
  NumberForm form = signedStart(text);
  readDigits(text, text.size(), form);
  return form;
}

// Where an exponent that begins at `at` ends: a letter e, an optional sign
// and at least one digit. `at` when there is none.
std::size_t exponentEnd(std::string_view text, std::size_t at) {
  if (at == text.size() || (text[at] != 'e' && text[at] != 'E')) return at;
  std::size_t digits = at + 1;
  if (digits < text.size() && (text[digits] == '-' || text[digits] == '+')) ++digits;
  std::size_t end = digits;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end > digits ? end : at;
}

double withSign(const NumberForm& form, double magnitude) {
  return form.negative ? -magnitude : magnitude;
}

// The value of the digits read.
double valueOf(std::string_view text, const NumberForm& form) {
  if (form.digits == 0) return 0;
  double magnitude = 0;
  // Up to 15 digits, the digits and the power of ten are exact doubles, and
  // their quotient is the correctly rounded value, as from_chars gives it.
  if (form.digits <= 15)
    magnitude = static_cast<double>(form.whole) /
                number_text::kExactPowersOfTen[static_cast<std::size_t>(form.decimals)];
  else
    std::from_chars(text.data() + form.begin, text.data() + form.end, magnitude);
  return withSign(form, magnitude);
}

}  // namespace

double readNumber(std::string_view text) { return valueOf(text, numberForm(text)); }

double readFieldValue(std::string_view value, int width) {
  NumberForm cut = signedStart(value);
  readDigits(value, std::min(value.size(), static_cast<std::size_t>(width)), cut);
  // Read on past the cut only to see whether an exponent follows.
  NumberForm whole = cut;
  readDigits(value, value.size(), whole);
  const std::size_t exponent = whole.digits > 0 ? exponentEnd(value, whole.end) : whole.end;
  if (exponent == whole.end) return valueOf(value, cut);
  // A value out of range reads as 0, which is what its asterisks would read.
  double magnitude = 0;
  std::from_chars(value.data() + whole.begin, value.data() + exponent, magnitude);
  return withSign(whole, magnitude);
}

bool isNumber(std::string_view value) {
  const NumberForm form = numberForm(value);
  if (form.digits == 0) return false;
  return value.find_first_not_of(' ', exponentEnd(value, form.end)) == std::string_view::npos;
}

}  // namespace dbf
