// The fast walk against the walk that scans the table for every move: the
// same GPX file, elevation profile and marks on seeded random point sets.

#include <gtest/gtest.h>

#include "elevation_profile.h"
#include "random_points.h"
#include "reference_walk.h"
#include "track_walk.h"

namespace {

struct Result {
  Text gpx;
  Text profile;
  std::vector<Marks> marks;
};

Result walked(const RandomPoints& set, bool (*trackStep)(TarvikSystem&)) {
  WalkFolder run;
  run.system.settings.MMINDISTANZ = set.minimumSpacing;
  run.writeTable(set.points, set.textSegid);
  trackStep(run.system);
  FHOEHENPROFIL(run.system);
  return {run.file("ausgabe.gpx"), run.file("hoehenprofil.csv"), run.marks()};
}

TEST(WalkDifference, FastWalkMatchesTheScanningWalk) {
  for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
    const RandomPoints set = randomPoints(seed, 3000);
    const Result fast = walked(set, FGPXTRACK);
    const Result reference = walked(set, referenceTrackStep);
    ASSERT_EQ(fast.gpx, reference.gpx) << "seed " << seed << ": " << set.description;
    ASSERT_EQ(fast.profile, reference.profile) << "seed " << seed << ": " << set.description;
    ASSERT_TRUE(fast.marks == reference.marks) << "seed " << seed << ": " << set.description;
  }
}

}  // namespace
