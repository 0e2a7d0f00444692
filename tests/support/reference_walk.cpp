/*
 * Does the ordering walk as full scans, keeping its state across moves in ScanState: MX/MY hold
 * the current point, and MDISTANZ/MRECNO hold the nearest record with ANZAHL 0 found so far. Each
 * move scans the current segment from seek(MSEGID) while SEGID stays equal and lands on the best
 * record, marking ANZAHL, DISTANZ and LFDNR. It then writes a GPX point if the write rule lets it.
 * When the segment offered nothing, DISTANZ is kFar, so the move scans all other segments and
 * adopts the SEGID of the record found.
 */
#include "reference_walk.h"

#include "gpx_track_file.h"
#include "planar_distance.h"
#include "track_walk.h"

namespace {

using track::kFar;

// Field positions, looked up once.
struct Fields {
  // The SEGID kind is taken from the value in the current record when Fields is made, and every
  // comparison then uses text or number to match.
  explicit Fields(const WorkTable& table)
      : segid(table.fieldIndex("SEGID")),
        startstop(table.fieldIndex("STARTSTOP")),
        x(table.fieldIndex("X")),
        y(table.fieldIndex("Y")),
        anzahl(table.fieldIndex("ANZAHL")),
        lfdnr(table.fieldIndex("LFDNR")),
        distanz(table.fieldIndex("DISTANZ")),
        textSegid(std::holds_alternative<Text>(table.read("SEGID"))) {}
  int segid, startstop, x, y, anzahl, lfdnr, distanz;
  bool textSegid;
};

struct ScanState {
  TarvikSystem& system;
  LineWriter& gpx;
  WorkTable& table;
  Fields fields;
  WorkTable::Value MSEGID;
  double MX = 0;
  double MY = 0;
  double MDISTANZ = kFar;
  std::int64_t MRECNO = 0;
  std::int64_t MLFDNR = 0;
  // The last track point, or the START point while there is none.
  double lastX = 0;
  double lastY = 0;
  std::int64_t written = 0;

  WorkTable::Value segid() const {
    if (fields.textSegid) return table.text(fields.segid);
    return table.number(fields.segid);
  }
  bool inCurrentSegment() const {
    if (fields.textSegid) return table.text(fields.segid) == std::get<Text>(MSEGID);
    return table.number(fields.segid) == std::get<double>(MSEGID);
  }
  void takeIfNearer() {
    const double distance = planarDistance(MX, MY, table.number(fields.x), table.number(fields.y));
    // Strict > keeps the first record met at an equal distance. On the first move the START record
    // itself wins at distance 0, so it gets LFDNR 1.
    if (MDISTANZ > distance && table.number(fields.anzahl) == 0) {
      MDISTANZ = distance;
      MRECNO = table.recordNumber();
    }
  }
};

void scanSegment(ScanState& walk) {
  WorkTable& table = walk.table;
  table.seek(walk.MSEGID);
  while (!table.eof() && walk.inCurrentSegment()) {
    walk.takeIfNearer();
    table.skip();
  }
}

// When no candidate was found, MRECNO is still the current record, so that record's ANZAHL rises
// again and DISTANZ becomes kFar.
void land(ScanState& walk) {
  WorkTable& table = walk.table;
  table.goTo(walk.MRECNO);
  table.write(walk.fields.anzahl, table.number(walk.fields.anzahl) + 1);
  table.write(walk.fields.distanz, walk.MDISTANZ);
  ++walk.MLFDNR;
  table.write(walk.fields.lfdnr, static_cast<double>(walk.MLFDNR));
}

void scanOtherSegments(ScanState& walk) {
  WorkTable& table = walk.table;
  for (table.goTop(); !table.eof(); table.skip())
    if (!walk.inCurrentSegment()) walk.takeIfNearer();
  // If nothing was found, MRECNO is unchanged and MSEGID stays the same.
  table.goTo(walk.MRECNO);
  walk.MSEGID = walk.segid();
}

// One move; false when the stop rule ends the walk.
bool move(ScanState& walk) {
  WorkTable& table = walk.table;
  const Fields& fields = walk.fields;
  // Set to the current record first, so a move that finds nothing lands back on it.
  walk.MRECNO = table.recordNumber();
  walk.MX = table.number(fields.x);
  walk.MY = table.number(fields.y);
  scanSegment(walk);
  land(walk);
  // Read after land, so these are the landing record's values.
  const Text startstop = table.text(fields.startstop);
  const double x = table.number(fields.x);
  const double y = table.number(fields.y);
  if (track::passesWriteRule(startstop, table.number(fields.distanz),
                             planarDistance(walk.lastX, walk.lastY, x, y),
                             walk.system.settings.MMINDISTANZ)) {
    FGPXPUNKT(walk.system, walk.gpx);
    walk.lastX = x;
    walk.lastY = y;
    ++walk.written;
  }
  // Repeated landings on one record raise its ANZAHL until it passes the record count, which ends
  // the walk.
  if (table.number(fields.anzahl) > static_cast<double>(table.recordCount()) ||
      track::isStopMark(startstop))
    return false;
  if (table.number(fields.distanz) == kFar) scanOtherSegments(walk);
  // Reset here so the next move's scan starts with no candidate.
  walk.MDISTANZ = kFar;
  return true;
}

}  // namespace

std::int64_t referenceWalk(TarvikSystem& system, LineWriter& gpx) {
  WorkTable& table = system.table;
  ScanState walk{system, gpx, table, Fields(table), {}};
  walk.MSEGID = walk.segid();
  // The first write-rule distance is measured from the START point.
  walk.lastX = table.number(walk.fields.x);
  walk.lastY = table.number(walk.fields.y);
  while (move(walk)) {
  }
  return walk.written;
}

bool referenceTrackStep(TarvikSystem& system) { return track::runTrackStep(system, referenceWalk); }
