/*
 * Builds one k-d tree per group over a shared slot array, then answers nearest-point queries and
 * keeps track of removals. build reorders each group's slot range in place, so every node owns a
 * contiguous span of slots. slotOf_ maps a key to its slot and leafOf_ maps a slot to its leaf.
 * remove clears one slot and lowers the present count up to the root, so search skips empty
 * subtrees and prunes any box farther away than the best point found so far.
 */
#include "nearest_points.h"

#include <algorithm>

#include "planar_distance.h"

namespace {

// Ranges of at most 8 slots stay leaves and are scanned linearly.
constexpr std::int32_t kLeafSize = 8;

std::size_t at(std::int32_t index) { return static_cast<std::size_t>(index); }

}  // namespace

NearestPoints::NearestPoints(const std::vector<double>& x, const std::vector<double>& y,
                             const std::vector<std::int32_t>& groupStarts)
    : slots_(x.size()), present_(x.size(), true), slotOf_(x.size()), leafOf_(x.size()) {
  for (std::size_t key = 0; key < slots_.size(); ++key)
    slots_[key] = {x[key], y[key], static_cast<std::int32_t>(key)};
  // Only a capacity hint; push_back still grows nodes_ if more nodes are needed.
  nodes_.reserve(x.size() / 2 + groupStarts.size());
  for (std::size_t group = 0; group < groupStarts.size(); ++group) {
    const std::int32_t end = group + 1 < groupStarts.size() ? groupStarts[group + 1]
                                                            : static_cast<std::int32_t>(x.size());
    roots_.push_back(build(groupStarts[group], end, -1));
  }
  // Runs after all builds, because nth_element has moved points between slots.
  for (std::size_t slot = 0; slot < slots_.size(); ++slot)
    slotOf_[at(slots_[slot].key)] = static_cast<std::int32_t>(slot);
}

std::int32_t NearestPoints::build(std::int32_t begin, std::int32_t end, std::int32_t parent) {
  const auto from = slots_.begin() + begin;
  const auto to = slots_.begin() + end;
  const auto [minX, maxX] =
      std::minmax_element(from, to, [](const Slot& a, const Slot& b) { return a.x < b.x; });
  const auto [minY, maxY] =
      std::minmax_element(from, to, [](const Slot& a, const Slot& b) { return a.y < b.y; });
  const auto index = static_cast<std::int32_t>(nodes_.size());
  // The bounding box is taken over the whole range before the split; left and right stay -1 until
  // the children have been built.
  nodes_.push_back({minX->x, maxX->x, minY->y, maxY->y, begin, end, -1, -1, parent, end - begin});
  if (end - begin <= kLeafSize) {
    for (std::int32_t slot = begin; slot < end; ++slot) leafOf_[at(slot)] = index;
    return index;
  }
  // Split the slots at the median of the wider side.
  const Node& node = nodes_.back();
  // For example, begin 0 and end 20 give split 10: nth_element puts the 10th-smallest coordinate
  // there, with no larger value before it and no smaller one after.
  const std::int32_t split = begin + (end - begin) / 2;
  if (node.maxX - node.minX >= node.maxY - node.minY)
    std::nth_element(from, slots_.begin() + split, to,
                     [](const Slot& a, const Slot& b) { return a.x < b.x; });
  else
    std::nth_element(from, slots_.begin() + split, to,
                     [](const Slot& a, const Slot& b) { return a.y < b.y; });
  const std::int32_t left = build(begin, split, index);
  const std::int32_t right = build(split, end, index);
  // Written through the index, not through the node reference above, because the recursive
  // push_back calls may have reallocated nodes_.
  nodes_[at(index)].left = left;
  nodes_[at(index)].right = right;
  return index;
}

// No point of the node's box is closer: the clamped differences are never
// larger than a point's own, and every step of the distance is monotonic in
// floating point as well.
double NearestPoints::boxDistance(const Node& node, double qx, double qy) const {
  return planarDistance(qx, qy, std::clamp(qx, node.minX, node.maxX),
                        std::clamp(qy, node.minY, node.maxY));
}

void NearestPoints::search(std::int32_t index, double qx, double qy, Best& best) const {
  const Node& node = nodes_[static_cast<std::size_t>(index)];
  // A box exactly as far away as the best is still searched, so an equally distant point with a
  // lower key can replace the best.
  if (node.present == 0 || boxDistance(node, qx, qy) > best.distance) return;
  if (node.left < 0) {
    for (std::int32_t slot = node.begin; slot < node.end; ++slot) {
      const auto at = static_cast<std::size_t>(slot);
      if (!present_[at]) continue;
      const Slot& point = slots_[at];
      const double distance = planarDistance(qx, qy, point.x, point.y);
      // The best.key >= 0 test keeps a point lying exactly at the bound from being taken, so every
      // hit is strictly closer than the bound.
      if (distance < best.distance ||
          (distance == best.distance && best.key >= 0 && point.key < best.key))
        best = {distance, point.key};
    }
    return;
  }
  const Node& left = nodes_[static_cast<std::size_t>(node.left)];
  const Node& right = nodes_[static_cast<std::size_t>(node.right)];
  // The nearer child is searched first, so best shrinks early and the second call is more often
  // cut off at its box.
  const bool leftFirst = boxDistance(left, qx, qy) <= boxDistance(right, qx, qy);
  search(leftFirst ? node.left : node.right, qx, qy, best);
  search(leftFirst ? node.right : node.left, qx, qy, best);
}

std::optional<NearestPoints::Hit> NearestPoints::nearest(std::size_t group, double qx, double qy,
                                                         double bound) const {
  Best best{bound};
  search(roots_[group], qx, qy, best);
  if (best.key < 0) return std::nullopt;
  return Hit{best.key, best.distance};
}

void NearestPoints::remove(std::int32_t key) {
  const auto slot = static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(key)]);
  if (!present_[slot]) return;
  present_[slot] = false;
  for (std::int32_t node = leafOf_[slot]; node >= 0;
       node = nodes_[static_cast<std::size_t>(node)].parent)
    --nodes_[static_cast<std::size_t>(node)].present;
}
