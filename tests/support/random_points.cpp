/*
 * Builds point sets that depend only on the seed. One Random feeds pointCount, segmentCount and
 * then randomPoints, which first draws the case's settings (square side, share of offset points,
 * share of marks, SEGID kind, spacing) and then places each point, either fresh in the square or
 * at a listed offset from an earlier point. Every draw comes from that one stream in a fixed
 * order, so adding, removing or reordering a draw changes every later case for the same seed.
 * spreadPoints uses its own stream.
 */
#include "random_points.h"

#include <string>

namespace {

// SplitMix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to n - 1.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // True for `percent` of the 100 outcomes of below(100): 0 never, 100 always.
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

// The offsets that make the walk's bounds matter: exactly 10000 m, and
// 9999.995 m, which DISTANZ stores as 10000.00.
struct Offset {
  double dx, dy;
};
// Lengths: {6000, 8000} is exactly 10000; {9990, 447} and {447, -9990} are sqrt(99999909), about
// 9999.995. {0, 0} repeats a place, and {3, 4} and {-4, 3} are both 5, an exact tie.
constexpr Offset kEdgeOffsets[] = {{10000, 0}, {6000, 8000}, {9990, 447}, {447, -9990},
                                   {0, 0},     {3, 4},       {-4, 3}};

// Exact marks, marks quoted to keep leading blanks, a tab-led mark, lower-case and near-miss
// spellings.
const char* const kMarks[] = {"START", "STOP",  "\"  START\"", "\tSTOP",
                              "start", "Stopp", "\" STOP\"",   "STARTX"};

int pointCount(Random& random, int maxPoints) {
  const int roll = random.below(100);
  // 80 rolls in 100 cap at 40, 19 at 200, one at maxPoints. With maxPoints 100 and roll 90 the
  // count is 1 + below(100), from 1 to 100.
  const int cap = roll < 80 ? 40 : roll < 99 ? 200 : maxPoints;
  return 1 + random.below(std::min(cap, maxPoints));
}

int segmentCount(Random& random, int count) {
  switch (random.below(3)) {
    case 0:
      return 1;
    case 1:
      return 2 + random.below(4);
    default:
      // Roughly one, two or three points per segment, but never fewer than one segment.
      return std::max(1, count / (1 + random.below(3)));
  }
}

}  // namespace

RandomPoints randomPoints(std::uint64_t seed, int maxPoints) {
  Random random(seed);
  RandomPoints out;
  const int count = pointCount(random, maxPoints);
  const int segments = segmentCount(random, count);
  // Coordinates are whole numbers from 1 to the side. A side of 12 makes repeated places and ties
  // common, and 30000 spreads points beyond 10000 m.
  const int sides[] = {12, 400, 30000};
  const int side = sides[random.below(3)];
  const int edgePercent = random.below(30);
  const int markPercent = random.below(4) == 0 ? 20 : 2;
  out.textSegid = random.chance(40);
  out.minimumSpacing = random.chance(70) ? 1 + random.below(8) : 1 + random.below(360);
  for (int i = 0; i < count; ++i) {
    WalkPoint point;
    // Segment numbers up to 20 so that text and number order differ.
    point.segid = std::to_string(random.below(segments) * (out.textSegid ? 7 : 1) % 100);
    // Only after the first point. An offset may carry a point outside the square.
    if (i > 0 && random.chance(edgePercent)) {
      const WalkPoint& from = out.points[static_cast<std::size_t>(random.below(i))];
      const Offset offset = kEdgeOffsets[random.below(std::size(kEdgeOffsets))];
      point.x = from.x + offset.dx;
      point.y = from.y + offset.dy;
    } else {
      point.x = 1 + random.below(side);
      point.y = 1 + random.below(side);
    }
    // Heights are 0 in a fifth of the points, otherwise from -100 to 1899.
    point.z = random.chance(20) ? 0 : random.below(2000) - 100;
    if (random.chance(markPercent)) point.startstop = kMarks[random.below(std::size(kMarks))];
    out.points.push_back(point);
  }
  // The conversion command lets only a table with a START point through.
  out.points[static_cast<std::size_t>(random.below(count))].startstop = "START";
  out.description = std::to_string(count) + " points, " + std::to_string(segments) +
                    " segments, side " + std::to_string(side) +
                    (out.textSegid ? ", text SEGID" : ", number SEGID") + ", spacing " +
                    std::to_string(out.minimumSpacing);
  return out;
}

// x and y go in millionths of `side` from 1 to below 1 + side, and segids run from 0 to segments -
// 1. count must be at least 1; with one point, STOP overwrites START.
std::vector<WalkPoint> spreadPoints(std::uint64_t seed, int count, int segments, double side) {
  Random random(seed);
  std::vector<WalkPoint> points;
  for (int i = 0; i < count; ++i) {
    const double x = 1 + static_cast<double>(random.next() % 1000000) / 1000000 * side;
    const double y = 1 + static_cast<double>(random.next() % 1000000) / 1000000 * side;
    points.push_back({std::to_string(random.below(segments)), "", x, y, 100});
  }
  points.front().startstop = "START";
  points.back().startstop = "STOP";
  return points;
}
