#pragma once
// The distance between two points of the work table: straight-line metres
// in the projected plane, computed the same way wherever it is compared.

#include <cmath>

inline double planarDistance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}
