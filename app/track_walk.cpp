#include "track_walk.h"

#include <algorithm>
#include <array>
#include <vector>

#include "gpx_track_file.h"
#include "nearest_points.h"
#include "planar_distance.h"
#include "table/work_table_layout.h"
#include "tarvik_system.h"

namespace track {

namespace {

// The walk's order: SEGID, then record number, which settles every tie.
const Text kOrderIndex = "reihenfolge";

}  // namespace

bool isStartMark(std::string_view startstop) {
  return text::equals(text::upper(startstop), "START");
}

namespace {

void resetWorkingFields(WorkTable& table) {
  table.replaceAll("ANZAHL", 0);
  table.replaceAll("LFDNR", 0);
  table.replaceAll("DISTANZ", kFar);
}

// What the mark tests look at of a STARTSTOP value: its first bytes, as
// many as "START" has.
class MarkHead {
 public:
  explicit MarkHead(std::string_view mark) : size_(std::min(mark.size(), kSize)) {
    std::copy_n(mark.begin(), size_, bytes_.begin());
  }
  std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  static constexpr std::size_t kSize = 5;
  std::array<char, kSize> bytes_{};
  std::size_t size_;
};

// The records in the walk's tie order (SEGID order, then record number),
// read once; a record's key is its place in that order.
struct TieOrder {
  std::vector<std::int64_t> record;
  std::vector<double> x, y;
  std::vector<MarkHead> startstop;
  std::vector<std::int32_t> segmentOf;
  std::vector<std::int32_t> segmentStarts;  // first key of each segment
  std::vector<std::int32_t> keyOf;          // by record number - 1
};

TieOrder readTieOrder(WorkTable& table) {
  TieOrder order;
  const auto count = static_cast<std::size_t>(table.recordCount());
  order.keyOf.resize(count);
  order.record.reserve(count);
  order.x.reserve(count);
  order.y.reserve(count);
  order.startstop.reserve(count);
  order.segmentOf.reserve(count);
  const int segidField = table.fieldIndex("SEGID");
  const int xField = table.fieldIndex("X");
  const int yField = table.fieldIndex("Y");
  const int markField = table.fieldIndex(work_table_layout::kMarkField);
  WorkTable::Value segment;
  for (table.goTop(); !table.eof(); table.skip()) {
    const auto key = static_cast<std::int32_t>(order.record.size());
    const WorkTable::Value segid = table.read(segidField);
    if (key == 0 || segid != segment) order.segmentStarts.push_back(key);
    segment = segid;
    order.record.push_back(table.recordNumber());
    order.x.push_back(table.number(xField));
    order.y.push_back(table.number(yField));
    order.startstop.emplace_back(table.text(markField));
    order.segmentOf.push_back(static_cast<std::int32_t>(order.segmentStarts.size() - 1));
    order.keyOf[static_cast<std::size_t>(table.recordNumber() - 1)] = key;
  }
  return order;
}

// The walk with a nearest-point search in place of the scans: one search
// per segment for steps, and one over the whole table for jumps. A jump
// needs no test of the segment: after a step that found nothing, or one
// whose stored length reads 10000, no unreached point of the current
// segment lies closer than the jump's bound.
class FastWalk {
 public:
  FastWalk(TarvikSystem& system, LineWriter& gpx)
      : system_(system),
        gpx_(gpx),
        table_(system.table),
        order_(readTieOrder(table_)),
        steps_(order_.x, order_.y, order_.segmentStarts),
        jumps_(order_.x, order_.y, {0}),
        anzahl_(order_.record.size(), 0),
        count_(table_.recordCount()),
        anzahlField_(table_.fieldIndex("ANZAHL")),
        lfdnrField_(table_.fieldIndex("LFDNR")),
        distanzField_(table_.fieldIndex("DISTANZ")) {}

  std::int32_t keyOf(std::int64_t record) const {
    return order_.keyOf[static_cast<std::size_t>(record - 1)];
  }
  // The track points written so far.
  std::int64_t written() const { return written_; }

  // Walks from the START point, which the track leaves out; the spacing of
  // the first track point is measured from it.
  void run(std::int32_t current) {
    lastWritten_ = current;
    for (;;) {
      const double cx = x(current);
      const double cy = y(current);
      const std::size_t segment =
          static_cast<std::size_t>(order_.segmentOf[static_cast<std::size_t>(current)]);
      const auto step = steps_.nearest(segment, cx, cy, kFar);
      const std::int32_t landed = step ? step->key : current;
      const double distanz = land(landed, step ? step->distance : kFar);
      const std::string_view startstop = order_.startstop[static_cast<std::size_t>(landed)].view();
      writeIfItPasses(landed, startstop, distanz);
      if (anzahl(landed) > count_ || isStopMark(startstop)) return;
      current = landed;
      if (distanz != kFar) continue;
      const auto jump = jumps_.nearest(0, cx, cy, step ? step->distance : kFar);
      if (jump) {
        current = jump->key;
      } else if (!step) {
        return stall(landed);
      }
    }
  }

 private:
  std::int64_t& anzahl(std::int32_t key) { return anzahl_[static_cast<std::size_t>(key)]; }

  // Lands on the record and returns its DISTANZ as stored.
  double land(std::int32_t key, double distance) {
    if (++anzahl(key) == 1) {
      steps_.remove(key);
      jumps_.remove(key);
    }
    ++MLFDNR_;
    table_.goTo(order_.record[static_cast<std::size_t>(key)]);
    table_.write(anzahlField_, static_cast<double>(anzahl(key)));
    table_.write(distanzField_, distance);
    table_.write(lfdnrField_, static_cast<double>(MLFDNR_));
    return table_.number(distanzField_);
  }

  double x(std::int32_t key) const { return order_.x[static_cast<std::size_t>(key)]; }
  double y(std::int32_t key) const { return order_.y[static_cast<std::size_t>(key)]; }

  void writeIfItPasses(std::int32_t key, std::string_view startstop, double distanz) {
    const double spacing = planarDistance(x(lastWritten_), y(lastWritten_), x(key), y(key));
    if (!passesWriteRule(startstop, distanz, spacing, system_.settings.MMINDISTANZ)) return;
    FGPXPUNKT(system_, gpx_);
    lastWritten_ = key;
    ++written_;
  }

  // Nothing is left within reach of the landed point: every further move
  // would land on it again, unwritten, until it has been landed on more
  // often than there are records. Those landings are counted at once.
  void stall(std::int32_t key) {
    MLFDNR_ += count_ + 1 - anzahl(key);
    anzahl(key) = count_ + 1;
    table_.write(anzahlField_, static_cast<double>(anzahl(key)));
    table_.write(lfdnrField_, static_cast<double>(MLFDNR_));
  }

  TarvikSystem& system_;
  LineWriter& gpx_;
  WorkTable& table_;
  TieOrder order_;
  NearestPoints steps_;
  NearestPoints jumps_;
  std::vector<std::int64_t> anzahl_;
  std::int64_t count_;
  std::int64_t MLFDNR_ = 0;
  int anzahlField_, lfdnrField_, distanzField_;
  std::int32_t lastWritten_ = 0;  // the last track point, or the START point
  std::int64_t written_ = 0;
};
}  // namespace

bool isStopMark(std::string_view startstop) { return text::equals(text::upper(startstop), "STOP"); }

bool passesWriteRule(std::string_view startstop, double distanz, double spacing,
                     double minimumSpacing) {
  return !isStartMark(startstop) && distanz != kFar && spacing > minimumSpacing;
}

std::int64_t fastWalk(TarvikSystem& system, LineWriter& gpx) {
  WorkTable& table = system.table;
  // The conversion command lets the walk start only from a START point.
  if (table.eof()) return 0;
  const std::int64_t start = table.recordNumber();
  FastWalk walk(system, gpx);
  walk.run(walk.keyOf(start));
  return walk.written();
}

bool runTrackStep(TarvikSystem& system, Walk walk) {
  WorkTable& table = system.table;
  LineWriter gpx;
  work_table_layout::openWorkTable(table);
  FGPXKOPF(system, gpx);
  table.buildIndex(kOrderIndex, "segid");
  resetWorkingFields(table);
  table.locate(
      [](const WorkTable& record) { return isStartMark(work_table_layout::markOf(record)); });
  const std::int64_t trackPoints = walk(system, gpx);
  FGPXSCHLUSS(gpx);
  table.close();
  WorkTable::removeIndexFile(kOrderIndex);
  // A track of no point or one is no track, whatever the walk did: most
  // often the STOP point lies beside the START point in its segment, and
  // the walk's first step ends it.
  if (trackPoints < 2) {
    system.kit.msgInfo(
        "Der Track enth\xE4lt weniger als zwei Punkte, bitte Quelldaten pr\xFC"
        "fen! Liegt der STOP-Punkt neben dem START-Punkt, bitte ihm eine eigene Segmentnummer "
        "geben.",
        "Fehlermeldung");
    return false;
  }
  FGPXKOPIE(system);
  return true;
}

}  // namespace track

bool FGPXTRACK(TarvikSystem& system) { return track::runTrackStep(system, track::fastWalk); }
