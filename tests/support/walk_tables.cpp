/*
 * WalkFolder runs each test in its own temp folder, made current through inside_. It writes points
 * as CSV rows appended into Tarvik.dbf and reads results back from the table's marks and from the
 * GPX latitudes. Members are built in declaration order: folder, kit, system, then inside_.
 * Because of that order, inside_ can use folder.root().
 */
#include "walk_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "number_text.h"
#include "platform/files.h"
#include "table_files.h"

namespace {

Text csvRow(const WalkPoint& point, std::size_t recordNumber) {
  const auto number = [](double value) { return number_text::trimmed(value, 20, 6); };
  // The column before the latitude is 100.25 in every row. The latitude is the record number /
  // 1000, so record 7 gives 0.007.
  return point.segid + "," + point.startstop + "," + number(point.x) + "," + number(point.y) + "," +
         number(point.z) + ",100.25," + number(static_cast<double>(recordNumber) / 1000) + "\n";
}

}  // namespace

WalkFolder::WalkFolder() : inside_(folder.root()) {
  system.settings.MVERZEICHNIS = folder.root() + "/";
  system.settings.MAUSDATEI = folder.path("ziel.gpx");
}

void WalkFolder::writeTable(const std::vector<WalkPoint>& points, bool textSegid) {
  Text csv;
  for (std::size_t i = 0; i < points.size(); ++i) csv += csvRow(points[i], i + 1);
  const Text table = folder.path("Tarvik.dbf");
  if (textSegid) {
    std::vector<dbf::Field> fields = table_files::workTableFields();
    // This assumes SEGID is the first field of the layout. It becomes 6 characters of text.
    fields[0] = {"SEGID", 'C', 6, 0};
    table_files::createFilled(table, fields, csv);
    return;
  }
  // The empty work table as the build ships it, filled by the engine.
  std::filesystem::copy_file(TARVIK_BINARY_DIR "/workdir/Tarvik.dbf", table,
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(platform::writeWholeFile(folder.path("points.csv"), csv));
  system.table.open(table);
  system.table.appendFromCsv(folder.path("points.csv"));
  system.table.close();
}

std::vector<Marks> WalkFolder::marks() {
  WorkTable& table = system.table;
  // Opened by name alone, relying on inside_ to make the folder current.
  table.open("Tarvik");
  std::vector<Marks> out;
  for (std::int64_t record = 1; record <= table.recordCount(); ++record) {
    table.goTo(record);
    out.push_back({table.number("ANZAHL"), table.number("LFDNR"), table.number("DISTANZ")});
  }
  table.close();
  return out;
}

std::vector<int> WalkFolder::writtenRecords() const {
  std::vector<int> out;
  const Text gpx = file("ausgabe.gpx");
  const Text tag = "<trkpt lat=\"";
  for (std::size_t at = gpx.find(tag); at != Text::npos; at = gpx.find(tag, at + 1))
    out.push_back(static_cast<int>(std::lround(std::atof(gpx.c_str() + at + tag.size()) * 1000)));
  return out;
}

Text WalkFolder::file(const Text& name) const {
  // A missing file reads as "(missing)", which shows up plainly in a failed comparison.
  return platform::readWholeFile(folder.path(name)).value_or("(missing)");
}

bool WalkFolder::has(const Text& name) const { return platform::exists(folder.path(name)); }
