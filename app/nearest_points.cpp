#include "nearest_points.h"

#include <algorithm>
#include <numeric>

#include "planar_distance.h"

namespace {

constexpr std::int32_t kLeafSize = 8;

std::size_t at(std::int32_t index) { return static_cast<std::size_t>(index); }

}  // namespace

NearestPoints::NearestPoints(const std::vector<double>& x, const std::vector<double>& y,
                             const std::vector<std::int32_t>& groupStarts)
    : x_(x.size()),
      y_(y.size()),
      key_(x.size()),
      present_(x.size(), true),
      slotOf_(x.size()),
      leafOf_(x.size()) {
  std::iota(key_.begin(), key_.end(), 0);
  nodes_.reserve(x.size() / 2 + groupStarts.size());
  for (std::size_t group = 0; group < groupStarts.size(); ++group) {
    const std::int32_t end = group + 1 < groupStarts.size() ? groupStarts[group + 1]
                                                            : static_cast<std::int32_t>(x.size());
    roots_.push_back(build(groupStarts[group], end, -1, x, y));
  }
  for (std::size_t slot = 0; slot < key_.size(); ++slot) {
    const auto key = static_cast<std::size_t>(key_[slot]);
    x_[slot] = x[key];
    y_[slot] = y[key];
    slotOf_[key] = static_cast<std::int32_t>(slot);
  }
}

// Builds the subtree of the slots begin to end, whose keys are still in
// key_; the points' coordinates are read by key from x and y.
std::int32_t NearestPoints::build(std::int32_t begin, std::int32_t end, std::int32_t parent,
                                  const std::vector<double>& x, const std::vector<double>& y) {
  const auto from = key_.begin() + begin;
  const auto to = key_.begin() + end;
  const auto [minX, maxX] = std::minmax_element(
      from, to, [&x](std::int32_t a, std::int32_t b) { return x[at(a)] < x[at(b)]; });
  const auto [minY, maxY] = std::minmax_element(
      from, to, [&y](std::int32_t a, std::int32_t b) { return y[at(a)] < y[at(b)]; });
  const auto index = static_cast<std::int32_t>(nodes_.size());
  nodes_.push_back({x[at(*minX)], x[at(*maxX)], y[at(*minY)], y[at(*maxY)], begin, end, -1, -1,
                    parent, end - begin});
  if (end - begin <= kLeafSize) {
    for (std::int32_t slot = begin; slot < end; ++slot) leafOf_[at(slot)] = index;
    return index;
  }
  // Split the slots at the median of the wider side.
  const Node& node = nodes_.back();
  const std::vector<double>& axis = node.maxX - node.minX >= node.maxY - node.minY ? x : y;
  const std::int32_t split = begin + (end - begin) / 2;
  std::nth_element(from, key_.begin() + split, to,
                   [&axis](std::int32_t a, std::int32_t b) { return axis[at(a)] < axis[at(b)]; });
  const std::int32_t left = build(begin, split, index, x, y);
  const std::int32_t right = build(split, end, index, x, y);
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
  if (node.present == 0 || boxDistance(node, qx, qy) > best.distance) return;
  if (node.left < 0) {
    for (std::int32_t slot = node.begin; slot < node.end; ++slot) {
      const auto at = static_cast<std::size_t>(slot);
      if (!present_[at]) continue;
      const double distance = planarDistance(qx, qy, x_[at], y_[at]);
      if (distance < best.distance ||
          (distance == best.distance && best.key >= 0 && key_[at] < best.key))
        best = {distance, key_[at]};
    }
    return;
  }
  const Node& left = nodes_[static_cast<std::size_t>(node.left)];
  const Node& right = nodes_[static_cast<std::size_t>(node.right)];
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
