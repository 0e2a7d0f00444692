#include "elevation_profile.h"

#include "line_writer.h"
#include "number_text.h"
#include "planar_distance.h"
#include "platform/files.h"
#include "table/work_table_layout.h"
#include "tarvik_system.h"

namespace profile {

double gradient(double heightDifference, double distance) {
  return distance == 0 ? 0 : heightDifference / distance * 100;
}

namespace {

// The running number in five places, zero-padded, or in full when it has
// more digits: a walk of a multi-day log has more than 99,999 rows, and
// each row must still tell its number.
Text runningNumber(int counter) {
  Text padded = number_text::zeroPadded(counter, 5, 0);
  return padded.front() == '*' ? std::to_string(counter) : padded;
}

}  // namespace

Text row(int counter, double distanceCovered, double z, double gradient) {
  Text out = runningNumber(counter);
  out.append(1, ',').append(number_text::zeroPadded(distanceCovered, 7, 0));
  out.append(1, ',').append(number_text::zeroPadded(z, 5, 0));
  out.append(1, ',').append(number_text::zeroPadded(gradient, 4, 0));
  return out;
}

// The order of the landings: ascending LFDNR.
const Text kLandingIndex = "Hoehenprofil";

namespace {

// The previous profile point and the distance covered up to it.
struct Previous {
  double MX = 0;
  double MY = 0;
  double MZ = 0;
  double MGESAMTDISTANZ = 0;
};

Previous startAt(const WorkTable& table) {
  return {table.number("X"), table.number("Y"), table.number("Z"), 0};
}

void writeRows(WorkTable& table, LineWriter& csv) {
  Previous previous = startAt(table);
  int MLFDNR = 0;
  while (!table.eof()) {
    table.skip();
    if (table.eof()) break;
    const double x = table.number("X");
    const double y = table.number("Y");
    const double z = table.number("Z");
    const double MHDIFF = z - previous.MZ;
    const double MDIST = planarDistance(previous.MX, previous.MY, x, y);
    previous.MGESAMTDISTANZ += MDIST;
    ++MLFDNR;
    csv.line(row(MLFDNR, previous.MGESAMTDISTANZ, z, gradient(MHDIFF, MDIST)));
    previous.MX = x;
    previous.MY = y;
    previous.MZ = z;
  }
}

}  // namespace

}  // namespace profile

void FHOEHENPROFIL(TarvikSystem& system) {
  platform::setCurrentFolder(system.settings.MVERZEICHNIS);
  LineWriter csv;
  csv.open("hoehenprofil.csv");
  csv.plain(profile::kHeader);
  WorkTable& table = system.table;
  work_table_layout::openWorkTable(table);
  table.buildIndex(profile::kLandingIndex, "lfdnr");
  table.setFilter([](const WorkTable& record) { return record.number("ANZAHL") == 1; },
                  "anzahl = 1");
  table.goTop();
  profile::writeRows(table, csv);
  csv.line("");
  csv.close();
  table.close();
  WorkTable::removeIndexFile(profile::kLandingIndex);
}
