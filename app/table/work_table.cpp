#include "table/work_table.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <stdexcept>

#include "platform/files.h"
#include "platform/locked_file.h"
#include "runtime_error.h"
#include "table/csv_rows.h"
#include "table/dbf_file.h"

namespace {

const Text kSubsystem = "DBFNTX";

[[noreturn]] void fail(int code, const Text& description, const Text& operation) {
  throw RuntimeError(kSubsystem, code, description, operation);
}

[[noreturn]] void failOpen(const Text& name, int osError) {
  fail(1001, "Open error", name + " (DOS Error " + std::to_string(osError) + ")");
}

bool hasExtension(const Text& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t folder = name.find_last_of("/\\");
  return dot != Text::npos && (folder == Text::npos || dot > folder);
}

Text withExtension(const Text& name, const char* extension) {
  return hasExtension(name) ? name : name + extension;
}

// The file an index of this name is built into: ".ntx" added when the name
// has no extension, and an existing file that differs only in case reused.
Text indexFile(const Text& indexName) {
  return platform::matchIgnoringCase(withExtension(indexName, ".ntx"));
}

// The stored form of a number, or nothing when its Number text does not fit.
std::optional<Text> numberInField(double value, const dbf::Field& field) {
  if (!std::isfinite(value)) return std::nullopt;
  Text stored = dbf::numberText(value, field.width, field.decimals);
  if (stored.front() == '*') return std::nullopt;
  return stored;
}

void requireOpen(const WorkTable& table, const char* operation) {
  if (!table.isOpen()) fail(2001, "Workarea not in use", operation);
}

int requireField(const WorkTable& table, std::string_view field) {
  const int index = table.fieldIndex(field);
  if (index < 0) throw std::out_of_range("no field " + Text(field));
  return index;
}

Text storedText(std::string_view value, const dbf::Field& field) {
  Text stored(value.substr(0, static_cast<std::size_t>(field.width)));
  stored.resize(static_cast<std::size_t>(field.width), ' ');
  return stored;
}

// The table in the open file without its records, which follow in the
// file; `room` is to take them.
dbf::Table readHeader(const platform::LockedFile& file, const Text& fileName, Text room) {
  bool readFailed = false;
  const dbf::Reader read = [&](char* into, std::size_t count) {
    readFailed = !file.read(into, count);
    return !readFailed;
  };
  const std::optional<std::uint64_t> size = file.size();
  if (!size) failOpen(fileName, EIO);
  std::optional<dbf::Table> table = dbf::readHeader(read, *size);
  if (!table && readFailed) failOpen(fileName, EIO);
  if (!table) fail(1012, "Corruption detected", fileName);
  table->records = std::move(room);
  return std::move(*table);
}

}  // namespace

struct WorkTable::Impl {
  Text fileName;
  platform::LockedFile file;
  // The records are read from the file when they are first needed, so
  // that a table emptied right after it is opened is never read.
  mutable dbf::Table table;
  mutable bool recordsUnread = false;
  bool changed = false;
  std::int64_t current = 0;  // 0-based record; count at the end of the table

  int keyField = -1;                   // the index's field; -1: record order
  std::vector<std::int64_t> order;     // records in index order
  std::vector<std::int64_t> position;  // each record's place in `order`
  Condition filter;

  std::int64_t count() const { return table.count; }
  std::size_t fieldCount() const { return table.fields.size(); }
  bool atEnd() const { return current >= count(); }

  const Text& records() const {
    if (recordsUnread) {
      table.records.resize(static_cast<std::size_t>(count()) *
                           static_cast<std::size_t>(table.recordSize));
      if (!file.read(table.records.data(), table.records.size())) failOpen(fileName, EIO);
      recordsUnread = false;
    }
    return table.records;
  }
  char* recordBytes(std::int64_t record) {
    records();
    return table.records.data() + static_cast<std::size_t>(record) * table.recordSize;
  }
  std::string_view storedBytes(std::int64_t record, int field) const {
    const dbf::Field& f = table.fields[static_cast<std::size_t>(field)];
    return std::string_view(records()).substr(
        static_cast<std::size_t>(record) * table.recordSize + f.offset,
        static_cast<std::size_t>(f.width));
  }
  // A number field's value, read from its stored text.
  double storedNumber(std::int64_t record, int field) const {
    return dbf::readNumber(storedBytes(record, field));
  }

  // The stored form of a number written to the field; a number that does
  // not fit is a run-time error.
  Text storedValue(int field, double value) const {
    const dbf::Field& f = table.fields.at(static_cast<std::size_t>(field));
    if (!f.isNumber()) throw std::invalid_argument("not a number field: " + f.name);
    const std::optional<Text> stored = numberInField(value, f);
    if (!stored) fail(1021, "Data width error", f.name);
    return *stored;
  }

  void store(std::int64_t record, int field, std::string_view stored) {
    const auto at = static_cast<std::size_t>(field);
    std::memcpy(recordBytes(record) + table.fields[at].offset, stored.data(), stored.size());
    changed = true;
  }

  // Back to no table open. The buffers keep their room, so that the next
  // table of the same size is read into memory that is already there.
  void reset() {
    file.close();
    fileName.clear();
    table.fields.clear();
    table.records.clear();
    table.count = 0;
    recordsUnread = false;
    changed = false;
    current = 0;
    keyField = -1;
    order.clear();
    position.clear();
    filter = nullptr;
  }

  // Adds a record of blanks at the end of the table.
  void addBlankRecord() {
    records();
    table.records.append(static_cast<std::size_t>(table.recordSize), ' ');
    ++table.count;
    changed = true;
  }

  // The stored form of a value in the field.
  Text storedFromText(std::string_view value, const dbf::Field& f) const {
    if (!f.isNumber()) return storedText(value, f);
    return dbf::numberText(dbf::readFieldValue(value, f.width), f.width, f.decimals);
  }

  // The stored form of an empty value in each field, which most rows have
  // in the fields beyond the converter's columns.
  std::vector<Text> emptyStored() const {
    std::vector<Text> stored;
    for (const dbf::Field& f : table.fields) stored.push_back(storedFromText({}, f));
    return stored;
  }

  void fillFromRow(std::int64_t record, const csv::Row& values, const std::vector<Text>& empty) {
    for (std::size_t field = 0; field < fieldCount(); ++field) {
      const std::string_view value = field < values.size() ? values[field] : std::string_view();
      store(record, static_cast<int>(field),
            value.empty() ? empty[field] : storedFromText(value, table.fields[field]));
    }
  }

  // Comparison of a record's key with a key in stored form.
  bool keyBelow(std::int64_t record, const Value& key) const {
    if (const double* number = std::get_if<double>(&key))
      return storedNumber(record, keyField) < *number;
    return storedBytes(record, keyField) < std::string_view(std::get<Text>(key));
  }
  bool keyEquals(std::int64_t record, const Value& key) const {
    if (const double* number = std::get_if<double>(&key))
      return storedNumber(record, keyField) == *number;
    return storedBytes(record, keyField) == std::string_view(std::get<Text>(key));
  }
  // The sought value in the key field's stored form: text cut or padded
  // to the width, a number as it is. Nothing when no record can hold it.
  std::optional<Value> storedKey(const Value& key) const {
    const dbf::Field& f = table.fields[static_cast<std::size_t>(keyField)];
    if (const Text* value = std::get_if<Text>(&key)) {
      if (f.isNumber()) return std::nullopt;
      return storedText(*value, f);
    }
    if (!f.isNumber()) return std::nullopt;
    return key;
  }

  void sortOrder() {
    order.resize(static_cast<std::size_t>(count()));
    std::iota(order.begin(), order.end(), 0);
    if (table.fields[static_cast<std::size_t>(keyField)].isNumber()) {
      // The keys read once, not at every comparison.
      std::vector<double> keys(order.size());
      for (std::size_t record = 0; record < keys.size(); ++record)
        keys[record] = storedNumber(static_cast<std::int64_t>(record), keyField);
      std::stable_sort(order.begin(), order.end(), [&keys](std::int64_t a, std::int64_t b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
      });
    } else {
      std::stable_sort(order.begin(), order.end(), [this](std::int64_t a, std::int64_t b) {
        return storedBytes(a, keyField) < storedBytes(b, keyField);
      });
    }
    position.resize(order.size());
    for (std::size_t at = 0; at < order.size(); ++at)
      position[static_cast<std::size_t>(order[at])] = static_cast<std::int64_t>(at);
  }
  bool indexed() const { return keyField >= 0; }

  std::int64_t first() const {
    if (count() == 0) return 0;
    return indexed() ? order.front() : 0;
  }
  std::int64_t after(std::int64_t record) const {
    if (!indexed()) return record + 1;
    const std::size_t next =
        static_cast<std::size_t>(position[static_cast<std::size_t>(record)]) + 1;
    return next < order.size() ? order[next] : count();
  }

  Text indexFileContent() const {
    Text bytes = "tarvik index\n" + table.fields[static_cast<std::size_t>(keyField)].name + "\n";
    for (std::int64_t record : order) {
      const auto number = static_cast<std::uint32_t>(record + 1);
      for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>(number >> shift & 0xFF);
    }
    return bytes;
  }

  bool writeBack() {
    if (!file.isOpen() || !changed) return true;
    changed = false;
    return file.replaceAll(
        {dbf::headerBytes(table), records(), std::string_view(&dbf::kFileEnd, 1)});
  }
};

WorkTable::WorkTable() : impl_(std::make_unique<Impl>()) {}

WorkTable::~WorkTable() {
  try {
    close();
  } catch (const RuntimeError&) {
    // Nothing can be reported while the table goes away.
  }
}

bool WorkTable::isOpen() const { return impl_->file.isOpen(); }

const Text& WorkTable::fileName() const { return impl_->fileName; }

void WorkTable::removeIndexFile(const Text& indexName) {
  platform::removeFile(indexFile(indexName));
}

void WorkTable::open(const Text& name) {
  close();
  const Text fileName = withExtension(name, ".dbf");
  platform::LockedFile file;
  switch (file.open(platform::matchIgnoringCase(fileName))) {
    case platform::LockedFile::Status::HeldByOther:
      return;
    case platform::LockedFile::Status::Failed:
      failOpen(fileName, file.error());
    case platform::LockedFile::Status::Open:
      break;
  }
  Impl& t = *impl_;
  t.table = readHeader(file, fileName, std::move(t.table.records));
  t.recordsUnread = true;
  t.fileName = fileName;
  t.file = std::move(file);
  goTop();
}

void WorkTable::empty() {
  requireOpen(*this, "empty");
  Impl& t = *impl_;
  t.table.records.clear();
  t.table.count = 0;
  t.recordsUnread = false;
  t.order.clear();
  t.position.clear();
  t.current = 0;
  t.changed = true;
}

void WorkTable::appendFromCsv(const Text& fileName, const RowCondition& condition) {
  requireOpen(*this, "append");
  const platform::InputFile file = platform::openForReading(fileName);
  if (!file) failOpen(fileName, errno);
  Impl& t = *impl_;
  const std::vector<Text> empty = t.emptyStored();
  // A read error ends the append: only the lines read whole take part.
  csv::forEachRow(csv::fileSource(file.get()), [&](const csv::Row& values) {
    if (condition && !condition(values)) return;
    t.addBlankRecord();
    t.fillFromRow(t.count() - 1, values, empty);
  });
  if (t.indexed()) t.sortOrder();
  t.current = t.count();
}

void WorkTable::buildIndex(const Text& indexName, std::string_view key) {
  requireOpen(*this, "index");
  Impl& t = *impl_;
  const int field = fieldIndex(key);
  if (field < 0) throw std::invalid_argument("index key names no field: " + Text(key));
  const Text fileName = indexFile(indexName);
  t.keyField = field;
  t.sortOrder();
  if (!platform::writeWholeFile(fileName, t.indexFileContent()))
    fail(1006, "Create error", fileName);
  goTop();
}

void WorkTable::seek(const Value& key) {
  requireOpen(*this, "seek");
  Impl& t = *impl_;
  if (!t.indexed()) throw std::logic_error("seek needs an index");
  const std::optional<Value> stored = t.storedKey(key);
  t.current = t.count();
  if (!stored) return;
  const auto found = std::partition_point(t.order.begin(), t.order.end(), [&](std::int64_t record) {
    return t.keyBelow(record, *stored);
  });
  if (found != t.order.end() && t.keyEquals(*found, *stored)) t.current = *found;
}

void WorkTable::skip() {
  requireOpen(*this, "skip");
  Impl& t = *impl_;
  if (t.atEnd()) return;
  std::int64_t record = t.after(t.current);
  if (t.filter) {
    for (; record < t.count(); record = t.after(record)) {
      t.current = record;
      if (t.filter(*this)) break;
    }
  }
  t.current = record;
}

void WorkTable::goTo(std::int64_t recordNumber) {
  requireOpen(*this, "go to");
  Impl& t = *impl_;
  t.current = recordNumber >= 1 && recordNumber <= t.count() ? recordNumber - 1 : t.count();
}

void WorkTable::goTop() {
  requireOpen(*this, "go top");
  Impl& t = *impl_;
  t.current = t.first();
  if (t.filter && !t.atEnd() && !t.filter(*this)) skip();
}

void WorkTable::locate(const Condition& condition) {
  requireOpen(*this, "locate");
  for (goTop(); !eof() && !condition(*this); skip()) {
  }
}

void WorkTable::replaceAll(std::string_view field, double value) {
  requireOpen(*this, "replace");
  const int index = requireField(*this, field);
  goTop();
  if (eof()) return;
  // Every record takes the same stored form.
  const Text stored = impl_->storedValue(index, value);
  for (; !eof(); skip()) impl_->store(impl_->current, index, stored);
}

void WorkTable::setFilter(const Condition& condition, const Text&) {
  requireOpen(*this, "filter");
  impl_->filter = condition;
}

int WorkTable::fieldIndex(std::string_view field) const {
  const std::vector<dbf::Field>& fields = impl_->table.fields;
  for (std::size_t at = 0; at < fields.size(); ++at)
    if (text::sameIgnoringCase(fields[at].name, field)) return static_cast<int>(at);
  return -1;
}

int WorkTable::fieldCount() const { return static_cast<int>(impl_->fieldCount()); }

const dbf::Field& WorkTable::field(int index) const {
  return impl_->table.fields.at(static_cast<std::size_t>(index));
}

WorkTable::Value WorkTable::read(std::string_view field) const {
  requireOpen(*this, "read");
  return read(requireField(*this, field));
}

WorkTable::Value WorkTable::read(int field) const {
  if (this->field(field).isNumber()) return number(field);
  return text(field);
}

double WorkTable::number(std::string_view field) const {
  requireOpen(*this, "read");
  return number(requireField(*this, field));
}

Text WorkTable::text(std::string_view field) const {
  requireOpen(*this, "read");
  return text(requireField(*this, field));
}

double WorkTable::number(int field) const {
  requireOpen(*this, "read");
  const Impl& t = *impl_;
  if (!t.table.fields.at(static_cast<std::size_t>(field)).isNumber())
    throw std::invalid_argument("not a number field: " + t.table.fields[field].name);
  return t.atEnd() ? 0 : t.storedNumber(t.current, field);
}

Text WorkTable::text(int field) const {
  requireOpen(*this, "read");
  const Impl& t = *impl_;
  const dbf::Field& f = t.table.fields.at(static_cast<std::size_t>(field));
  if (t.atEnd()) return Text(static_cast<std::size_t>(f.width), ' ');
  return Text(t.storedBytes(t.current, field));
}

void WorkTable::write(std::string_view field, double value) {
  requireOpen(*this, "write");
  write(requireField(*this, field), value);
}

void WorkTable::write(int field, double value) {
  requireOpen(*this, "write");
  Impl& t = *impl_;
  const Text stored = t.storedValue(field, value);
  // At the end of the table there is no record to take the value.
  if (!t.atEnd()) t.store(t.current, field, stored);
}

std::int64_t WorkTable::recordCount() const { return isOpen() ? impl_->count() : 0; }

std::int64_t WorkTable::recordNumber() const { return isOpen() ? impl_->current + 1 : 0; }

bool WorkTable::eof() const { return !isOpen() || impl_->atEnd(); }

void WorkTable::commitAll() {
  if (!impl_->writeBack()) fail(1011, "Write error", impl_->fileName);
}

void WorkTable::close() {
  const bool written = impl_->writeBack();
  const Text fileName = impl_->fileName;
  impl_->reset();
  if (!written) fail(1011, "Write error", fileName);
}
