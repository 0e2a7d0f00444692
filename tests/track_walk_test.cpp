#include "track_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "elevation_profile.h"
#include "gpx_check.h"
#include "reference_walk.h"
#include "walk_tables.h"

namespace {

constexpr double kFar = 10000;

using TrackStepFunction = bool (*)(TarvikSystem&);

// Every case runs with the fast walk and with the walk that scans the table
// for every move.
struct TrackStep : ::testing::TestWithParam<TrackStepFunction>, WalkFolder {
  void walk(const std::vector<WalkPoint>& points, bool textSegid = false) {
    walkIn(*this, points, textSegid);
  }
  void walkIn(WalkFolder& run, const std::vector<WalkPoint>& points, bool textSegid = false) {
    run.writeTable(points, textSegid);
    GetParam()(run.system);
    EXPECT_EQ(gpxSchemaErrors(run.folder.path("ausgabe.gpx")), "");
  }
};

INSTANTIATE_TEST_SUITE_P(Walks, TrackStep, ::testing::Values(&FGPXTRACK, &referenceTrackStep),
                         [](const auto& info) { return info.index == 0 ? "Fast" : "Scan"; });

TEST_P(TrackStep, LineIsWalkedInOrderAndWrittenWholeButStart) {
  // Table order is not line order; START at x 0, STOP at x 55.
  const int atX[] = {35, 55, 10, 5, 0, 45, 20, 15, 30, 25, 50, 40};
  std::vector<WalkPoint> points;
  for (const int x : atX)
    points.push_back({"7",
                      x == 0    ? "START"
                      : x == 55 ? "STOP"
                                : "",
                      double(x), 2, x % 10 ? 0 : 300.0 + x});
  walk(points);
  std::vector<int> expected;
  for (int x = 5; x <= 55; x += 5)
    for (std::size_t i = 0; i < points.size(); ++i)
      if (atX[i] == x) expected.push_back(int(i) + 1);
  EXPECT_EQ(writtenRecords(), expected);
  const std::vector<Marks> marks = this->marks();
  for (std::size_t i = 0; i < points.size(); ++i)
    EXPECT_EQ(marks[i], (Marks{1, atX[i] / 5 + 1.0, atX[i] == 0 ? 0 : 5.0})) << "record " << i + 1;

  const Text gpx = file("ausgabe.gpx");
  EXPECT_NE(gpx.find("\r\n<trkseg>\r\n<trkpt lat=\"0.004000\" lon=\"100.250000\"></trkpt>\r\n"
                     "<trkpt lat=\"0.003000\" lon=\"100.250000\"><ele>310.00</ele></trkpt>\r\n"),
            Text::npos)
      << gpx;
  EXPECT_TRUE(
      gpx.ends_with("<trkpt lat=\"0.002000\" lon=\"100.250000\"></trkpt>"
                    "\r\n</trkseg></trk></gpx>\r\n"));
  const Text read = gpsbabelPoints(folder.path("ausgabe.gpx"));
  EXPECT_EQ(std::count(read.begin(), read.end(), '\n'), 11) << read;
  EXPECT_DOUBLE_EQ(std::atof(read.c_str()), 0.004) << read;
  EXPECT_EQ(read.substr(read.find(','), 13), ", 100.25000, ") << read;
  EXPECT_EQ(file("ziel.gpx"), gpx);
  EXPECT_FALSE(has("reihenfolge.ntx"));
  ASSERT_EQ(kit.boxes.size(), 1u);
  EXPECT_EQ(kit.boxes[0].title, "Fertigmeldung");
}

// A track point lies farther than the minimum spacing from the track point
// before it, or from START for the first one, however short the steps.
TEST_P(TrackStep, TrackPointsLieFartherThanTheMinimumSpacingFromTheOneBefore) {
  struct Case {
    double step;
    int minimum;
    int points;  // START included
    std::vector<int> written;
  };
  const Case cases[] = {
      {3, 4, 4, {3}},            // 6 m from START; the STOP 3 m after it is left out
      {5, 5, 4, {3}},            // a spacing of exactly the minimum is too short
      {5, 4, 4, {2, 3, 4}},      //
      {361, 360, 4, {2, 3, 4}},  //
      {3, 4, 21, {3, 5, 7, 9, 11, 13, 15, 17, 19, 21}},  // every second point
      {1, 4, 12, {6, 11}},                               // 5 m, then 5 m again
  };
  for (const Case& c : cases) {
    WalkFolder run;
    run.system.settings.MMINDISTANZ = c.minimum;
    std::vector<WalkPoint> points;
    for (int i = 0; i < c.points; ++i)
      points.push_back({"1", i == 0 ? "START" : i == c.points - 1 ? "STOP" : "", i * c.step, 0});
    walkIn(run, points);
    EXPECT_EQ(run.writtenRecords(), c.written) << c.step << " over " << c.minimum;
    // The steps are stored as before, whatever was written.
    EXPECT_EQ(run.marks().back(), (Marks{1, double(c.points), c.step}));
  }
}

// Every kind of record the walk leaves behind: START, steps, a jump target,
// the last point of a segment left by a jump, a stall and a point never
// reached. The jump target is a track point, 10 m from the one before.
TEST_P(TrackStep, MarksOfEveryKindOfRecord) {
  walk({{"1", "START", 0, 0, 200},
        {"1", "", 5, 0, 201},
        {"2", "", 25, 0, 203},
        {"1", "", 10, 0, 202},
        {"2", "", 20, 0, 204},
        {"3", "STOP", 50000, 0}});
  EXPECT_EQ(marks(),
            (std::vector<Marks>{
                {1, 1, 0}, {1, 2, 5}, {7, 12, kFar}, {2, 4, kFar}, {1, 5, 0}, {0, 0, kFar}}));
  EXPECT_EQ(writtenRecords(), (std::vector<int>{2, 4, 5, 3}));
  FHOEHENPROFIL(system);
  EXPECT_EQ(file("hoehenprofil.csv"),
            "lfdnr,Distanz,Hoehe,Steigung\r\n00001,0000005,00201,0020\r\n"
            "00002,0000020,00204,0020\r\n");
  EXPECT_FALSE(has("Hoehenprofil.ntx"));
}

TEST_P(TrackStep, StepOrJumpOfExactlyTenKilometresIsNotTaken) {
  walk(
      {{"1", "START", 0, 0}, {"1", "", 10000, 0}, {"2", "STOP", 0, -10000}, {"3", "", 6000, 8000}});
  EXPECT_EQ(marks(), (std::vector<Marks>{{5, 5, kFar}, {0, 0, kFar}, {0, 0, kFar}, {0, 0, kFar}}));
  EXPECT_EQ(writtenRecords(), std::vector<int>{});
  FHOEHENPROFIL(system);
  EXPECT_EQ(file("hoehenprofil.csv"), "lfdnr,Distanz,Hoehe,Steigung\r\n");
}

// 9990 and 447 m away: 9999.995 m, which DISTANZ stores as 10000.00.
TEST_P(TrackStep, StepThatRoundsUpToTenKilometresCountsAsNothingFound) {
  // A point of another segment closer to the current point than the step
  // is jumped to from the current point.
  walk({{"1", "START", 0, 0}, {"1", "", 9990, 447}, {"2", "", 0, -9999}});
  EXPECT_EQ(marks(), (std::vector<Marks>{{1, 1, 0}, {1, 2, kFar}, {4, 6, kFar}}));
  EXPECT_EQ(writtenRecords(), std::vector<int>{3});

  // One exactly as far as the step is not: the walk goes on from the point.
  WalkFolder equal;
  walkIn(equal, {{"1", "START", 0, 0}, {"1", "", 9990, 447}, {"2", "", 447, 9990}});
  EXPECT_EQ(equal.marks(), (std::vector<Marks>{{1, 1, 0}, {4, 5, kFar}, {0, 0, kFar}}));
}

TEST_P(TrackStep, TiesGoToTheLowerRecordNumberWithinASegment) {
  walk({{"1", "", -7, 0}, {"1", "", 7, 0}, {"1", "START", 0, 0}, {"1", "STOP", 0, 30}});
  EXPECT_EQ(marks(), (std::vector<Marks>{{1, 2, 7}, {1, 3, 14}, {1, 1, 0}, {1, 4, 30.81}}));
}

TEST_P(TrackStep, JumpTiesFollowTheSegmentOrderOfTheFieldKind) {
  // Text orders "10" before "5" before "9"; numbers 5, 9, 10.
  const std::vector<WalkPoint> points = {
      {"5", "START", 0, 0}, {"9", "STOP", 100, 0}, {"10", "STOP", -100, 0}, {"10", "", 0, 100}};
  walk(points);
  EXPECT_EQ(marks(), (std::vector<Marks>{{2, 2, kFar}, {1, 3, 0}, {0, 0, kFar}, {0, 0, kFar}}));
  WalkFolder text;
  walkIn(text, points, true);
  EXPECT_EQ(text.marks(),
            (std::vector<Marks>{{2, 2, kFar}, {0, 0, kFar}, {1, 3, 0}, {0, 0, kFar}}));
}

TEST_P(TrackStep, JumpTiesWithinTheTargetSegmentGoToTheLowerRecordNumber) {
  walk({{"1", "START", 0, 0}, {"2", "", 0, -50}, {"2", "STOP", 0, 50}, {"2", "", -30, -40}});
  EXPECT_EQ(marks(), (std::vector<Marks>{{2, 2, kFar}, {1, 3, 0}, {1, 5, 94.87}, {1, 4, 31.62}}));
  EXPECT_EQ(writtenRecords(), (std::vector<int>{2, 4, 3}));
}

TEST_P(TrackStep, BlanksBeforeTheMarksCountOnlyForTheFirstPoint) {
  walk({{"4", "\"  START\"", 0, 0},
        {"4", "\"  STOP\"", 5, 0},
        {"4", "\tSTOP", 10, 0},
        {"4", "Start", 15, 0},
        {"4", "\" START\"", 20, 0},
        {"4", "stopp", 25, 0},
        {"4", "STOP", 30, 0}});
  EXPECT_EQ(writtenRecords(), (std::vector<int>{2, 3, 5, 6}));
  const std::vector<Marks> marks = this->marks();
  EXPECT_EQ(marks[5], (Marks{1, 6, 5}));
  EXPECT_EQ(marks[6], (Marks{0, 0, kFar}));
}

TEST_P(TrackStep, PointAtTheSamePlaceBeforeStartIsLandedFirst) {
  walk({{"1", "", 0, 0}, {"1", "START", 0, 0}, {"1", "STOP", 5, 0}, {"0", "", 1, 1}});
  EXPECT_EQ(marks(), (std::vector<Marks>{{1, 1, 0}, {1, 2, 0}, {1, 3, 5}, {0, 0, kFar}}));
  EXPECT_EQ(writtenRecords(), std::vector<int>{3});
}

// Each jump target is landed at distance 0 and written when it lies farther
// than the minimum spacing from the track point before it.
TEST_P(TrackStep, SegmentsOfOnePointAreReachedByJumpsOnly) {
  walk({{"1", "START", 0, 0}, {"2", "", 5, 0}, {"3", "", 8, 0}, {"4", "STOP", 15, 0}});
  EXPECT_EQ(marks(), (std::vector<Marks>{{2, 2, kFar}, {2, 4, kFar}, {2, 6, kFar}, {1, 7, 0}}));
  EXPECT_EQ(writtenRecords(), (std::vector<int>{2, 4}));
}

TEST_P(TrackStep, StallOnStartLandsOnItOnceMoreThanThereArePoints) {
  std::vector<WalkPoint> points = {{"1", "START", 0, 0}};
  for (int i = 0; i < 9; ++i) points.push_back({"2", i == 8 ? "STOP" : "", 20000.0 + i, 0});
  walk(points);
  std::vector<Marks> expected(10, Marks{0, 0, kFar});
  expected[0] = {11, 11, kFar};
  EXPECT_EQ(marks(), expected);
  EXPECT_EQ(writtenRecords(), std::vector<int>{});
  FHOEHENPROFIL(system);
  EXPECT_EQ(file("hoehenprofil.csv"), "lfdnr,Distanz,Hoehe,Steigung\r\n");
}

}  // namespace
