#pragma once
// Seeded random point sets for the walk: the same seed gives the same
// points on every platform.

#include <cstdint>
#include <vector>

#include "walk_tables.h"

struct RandomPoints {
  std::vector<WalkPoint> points;
  bool textSegid = false;
  int minimumSpacing = 4;
  Text description;  // what the case holds, for a failure message
};

// A set of 1 to `maxPoints` points: one, few or many segments, number or
// text SEGID, duplicate places, exact distance ties, points exactly 10000 m
// and 9999.995 m apart, several and blank-led START and STOP marks.
RandomPoints randomPoints(std::uint64_t seed, int maxPoints);

// `count` points spread over `segments` segments in a square of `side`
// metres, START on the first point and STOP on the last.
std::vector<WalkPoint> spreadPoints(std::uint64_t seed, int count, int segments, double side);
