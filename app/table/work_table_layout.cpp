#include "table/work_table_layout.h"

#include <optional>

#include "runtime_error.h"

namespace work_table_layout {

std::vector<dbf::Field> fields() {
  return {
      {"SEGID", 'N', 10, 0},    {"STARTSTOP", 'C', 10, 0}, {"X", 'N', 10, 0},
      {"Y", 'N', 10, 0},        {"Z", 'N', 6, 0},          {"LONGITUDE", 'N', 11, 6},
      {"LATITUDE", 'N', 11, 6}, {"ANZAHL", 'N', 8, 0},     {"LFDNR", 'N', 8, 0},
      {"DISTANZ", 'N', 8, 2},
  };
}

namespace {

// The converter's seven columns fill the first seven fields by position.
constexpr int kConverterColumns = 7;
constexpr int kShortestMark = 5;  // "START"

enum class Kind { Number, Text, Either };

Kind kindOf(const dbf::Field& field) {
  if (field.name == "SEGID") return Kind::Either;
  return field.isNumber() ? Kind::Number : Kind::Text;
}

bool fits(const dbf::Field& field, Kind kind) {
  if (kind == Kind::Either) return true;
  if (kind == Kind::Number) return field.isNumber();
  return !field.isNumber() && field.width >= kShortestMark;
}

Text describe(const dbf::Field& wanted, int position) {
  const Kind kind = kindOf(wanted);
  const Text what = kind == Kind::Number ? "a number field "
                    : kind == Kind::Text ? "a text field "
                                         : "a field ";
  const Text size = kind == Kind::Text ? " of at least 5 characters" : "";
  const Text place =
      position < kConverterColumns ? " as field " + std::to_string(position + 1) : "";
  return what + wanted.name + size + place;
}

[[noreturn]] void lacks(const WorkTable& table, const Text& what) {
  throw RuntimeError("DBFNTX", 1030, "Not the work table's fields",
                     table.fileName() + " needs " + what);
}

// Where the table has the wanted field: at its own place for the converter's
// columns, anywhere for the working fields; -1 when it has none of that name.
int placeOf(const WorkTable& table, const Text& name, int position) {
  if (position >= kConverterColumns) return table.fieldIndex(name);
  return position < table.fieldCount() && text::sameIgnoringCase(table.field(position).name, name)
             ? position
             : -1;
}

void checkLayout(const WorkTable& table) {
  const std::vector<dbf::Field> wanted = fields();
  for (int position = 0; position < static_cast<int>(wanted.size()); ++position) {
    const dbf::Field& field = wanted[static_cast<std::size_t>(position)];
    const int at = placeOf(table, field.name, position);
    if (at < 0 || !fits(table.field(at), kindOf(field))) lacks(table, describe(field, position));
  }
}

// The number field `name` holds `value`, with exactly `decimals` when they
// are given.
void needsRoom(const WorkTable& table, const Text& name, double value,
               std::optional<int> decimals = std::nullopt) {
  const dbf::Field& field = table.field(table.fieldIndex(name));
  const bool fits = dbf::numberText(value, field.width, field.decimals).find('*') == Text::npos;
  if (fits && (!decimals || field.decimals == *decimals)) return;
  const Text withDecimals = decimals ? " with " + std::to_string(*decimals) + " decimals" : "";
  const Text shown = text::trim(dbf::numberText(value, 30, decimals.value_or(field.decimals)));
  lacks(table, "a number field " + name + withDecimals + " that holds " + shown);
}

// Room for what the import and the walk store: WGS 84 coordinates at six
// decimals, the distance of a point never reached.
void checkRoom(const WorkTable& table) {
  needsRoom(table, "LONGITUDE", -180, 6);
  needsRoom(table, "LATITUDE", -90, 6);
  needsRoom(table, "DISTANZ", 10000);
}

// Room for the landings of a walk over the table's points.
void checkRoomForTheWalk(const WorkTable& table) {
  const double count = static_cast<double>(table.recordCount());
  needsRoom(table, "ANZAHL", count + 1);
  needsRoom(table, "LFDNR", 3 * count);
}

}  // namespace

Text markOf(const WorkTable& record) { return text::trim(record.text(kMarkField)); }

void openWorkTableToFill(WorkTable& table) {
  table.open(kTable);
  if (!table.isOpen()) return;
  checkLayout(table);
  checkRoom(table);
}

void openWorkTable(WorkTable& table) {
  openWorkTableToFill(table);
  if (table.isOpen()) checkRoomForTheWalk(table);
}

}  // namespace work_table_layout
