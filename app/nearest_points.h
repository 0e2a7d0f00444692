#pragma once
// Nearest-point search over a fixed set of points, for the ordering walk:
// k-d trees, one per group of points, from which points are removed once
// the walk has reached them.
//
// Points are numbered by their key 0, 1, 2 ... in the walk's tie order;
// groups are runs of consecutive keys. The search is exact: it compares
// the same double-precision Planar distances a plain scan would, and among
// equal distances it returns the lowest key, as a scan in key order keeps
// the first of equal distances.

#include <cstdint>
#include <optional>
#include <vector>

class NearestPoints {
 public:
  struct Hit {
    std::int32_t key;
    double distance;
  };

  // x[k], y[k] of every key; groupStarts: the first key of each group, from
  // 0 and ascending.
  NearestPoints(const std::vector<double>& x, const std::vector<double>& y,
                const std::vector<std::int32_t>& groupStarts);

  // The nearest point of the group still present that is strictly closer
  // than `bound` to (qx, qy); the lowest key among equal distances.
  std::optional<Hit> nearest(std::size_t group, double qx, double qy, double bound) const;

  void remove(std::int32_t key);

 private:
  struct Node {
    double minX, maxX, minY, maxY;
    std::int32_t begin, end;  // slots
    std::int32_t left, right, parent;
    std::int32_t present;  // points of the subtree not yet removed
  };
  struct Best {
    double distance;
    std::int32_t key = -1;
  };

  // A point in its place in the trees.
  struct Slot {
    double x, y;
    std::int32_t key;
  };

  std::int32_t build(std::int32_t begin, std::int32_t end, std::int32_t parent);
  void search(std::int32_t node, double qx, double qy, Best& best) const;
  double boxDistance(const Node& node, double qx, double qy) const;

  std::vector<Slot> slots_;
  std::vector<bool> present_;         // by slot
  std::vector<std::int32_t> slotOf_;  // by key
  std::vector<std::int32_t> leafOf_;  // by slot
  std::vector<Node> nodes_;
  std::vector<std::int32_t> roots_;  // by group
};
