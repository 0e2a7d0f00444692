/*
 * Tests the elevation profile, first the row formatter alone and then FHOEHENPROFIL run over a
 * work table in a temporary folder. The fixture writes Tarvik.dbf from rows of X, Y, Z, ANZAHL and
 * LFDNR and points MVERZEICHNIS at that folder. It then runs the profile and returns
 * hoehenprofil.csv. Each run must leave the current folder at the working folder, leave no
 * Hoehenprofil.ntx and close the table.
 */
#include "elevation_profile.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fake_kit.h"
#include "platform/files.h"
#include "runtime_error.h"
#include "table_files.h"
#include "tarvik_system.h"
#include "temp_folder.h"

namespace {

TEST(ProfileRow, RoundsHalvesAwayFromZeroAndFillsWithZeros) {
  struct Case {
    int counter;
    double distance;
    double z;
    double heightDifference;
    double stepLength;
    Text row;
  };
  // Fields are zero-padded to widths of five for the counter and height, seven for the distance
  // and four for the gradient, with a minus sign inside the width. A value that does not fit
  // becomes asterisks, except the counter, which grows. The gradient is height difference over
  // step times 100: 1/1.414 gives 70.7, written 0071; 5/40 gives 12.5, rounded to 0013; -1/200
  // gives -0.5, rounded to -001; a zero step writes 0000.
  const Case cases[] = {
      {1, 1.414, 201, 1, 1.414, "00001,0000001,00201,0071"},
      {2, 2.828, 201, 0, 1.414, "00002,0000003,00201,0000"},
      {3, 2.828, 205, 4, 0, "00003,0000003,00205,0000"},
      {4, 7.828, 204, -1, 5, "00004,0000008,00204,-020"},
      {5, 250, -12, -1, 250, "00005,0000250,-0012,0000"},
      {6, 200, -9999, -1, 200, "00006,0000200,-9999,-001"},
      {7, 40, 99999, 5, 40, "00007,0000040,99999,0013"},
      {8, 1, -10000, 100, 1, "00008,0000001,*****,****"},
      {9, 1, 100000, -10, 1, "00009,0000001,*****,****"},
      {10, 100, 0, -999, 100, "00010,0000100,00000,-999"},
      {99999, 9999999.4, 0, 0, 1, "99999,9999999,00000,0000"},
      {100000, 9999999.5, 0, 0, 1, "100000,*******,00000,0000"},
      {1234567, 12, 0, 0, 1, "1234567,0000012,00000,0000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(profile::row(c.counter, c.distance, c.z,
                           profile::gradient(c.heightDifference, c.stepLength)),
              c.row);
}

}  // namespace

namespace {

struct ProfileFolder : ::testing::Test {
  TempFolder folder;
  CurrentFolder inside{TARVIK_BINARY_DIR};  // restored afterwards
  FakeKit kit;
  TarvikSystem system{kit};

  // Rows of X, Y, Z, ANZAHL and LFDNR.
  Text profileOf(const Text& rows) {
    Text csv;
    std::istringstream lines(rows);
    for (Text line; std::getline(lines, line);) {
      std::istringstream values(line);
      Text x, y, z, anzahl, lfdnr;
      values >> x >> y >> z >> anzahl >> lfdnr;
      // Every other column gets the same filler, so only the coordinates, height, ANZAHL and LFDNR
      // differ between rows.
      csv += "1,," + x + "," + y + "," + z + ",100.25,49.5," + anzahl + "," + lfdnr + ",5\n";
    }
    table_files::createFilled(folder.path("Tarvik.dbf"), table_files::workTableFields(), csv);
    system.settings.MVERZEICHNIS = folder.root() + "/";
    FHOEHENPROFIL(system);
    // The fixture starts in the build folder, so this shows that the profile itself moves into the
    // working folder and stays there.
    EXPECT_EQ(platform::currentFolder(), folder.root());
    EXPECT_FALSE(platform::exists(folder.path("Hoehenprofil.ntx")));
    EXPECT_FALSE(system.table.isOpen());
    return platform::readWholeFile(folder.path("hoehenprofil.csv")).value_or("(missing)");
  }
};

// Only rows with ANZAHL 1 count, taken in LFDNR order 1, 2, 5, 9, 12, and output starts at the
// second of them. The step from (100,100) to (101,101) is 1.414, written as distance 1 with
// gradient 0071. The step of 5 from (102,102) to (105,106) brings the distance to 7.828, written
// 8, with gradient -1/5, written -020.
TEST_F(ProfileFolder, PointsReachedOnceInLandingOrder) {
  // The worked example's five points, between points landed on twice or
  // never reached, in a table order that is not the landing order.
  EXPECT_EQ(profileOf("102 102 205 1 9\n"
                      "500 500 900 2 7\n"
                      "100 100 200 1 1\n"
                      "105 106 204 1 12\n"
                      "101 101 201 1 2\n"
                      "300 300 300 0 0\n"
                      "102 102 201 1 5\n"
                      "700 700 100 5 14\n"),
            "lfdnr,Distanz,Hoehe,Steigung\r\n"
            "00001,0000001,00201,0071\r\n"
            "00002,0000003,00201,0000\r\n"
            "00003,0000003,00205,0000\r\n"
            "00004,0000008,00204,-020\r\n");
}

// A row needs a step between two kept points, so no kept point, or only one, writes just the
// header.
TEST_F(ProfileFolder, FewerThanTwoPointsGiveTheHeaderAlone) {
  EXPECT_EQ(profileOf("100 100 200 2 3\n300 300 300 0 0\n"), "lfdnr,Distanz,Hoehe,Steigung\r\n");
  EXPECT_EQ(profileOf("100 100 200 1 3\n300 300 300 2 4\n"), "lfdnr,Distanz,Hoehe,Steigung\r\n");
}

// Without Tarvik.dbf the run throws after the header is in the file, but before the line break
// that follows it in every completed run, even one with no rows.
TEST_F(ProfileFolder, MissingTableLeavesTheHeaderWithoutLineBreak) {
  system.settings.MVERZEICHNIS = folder.root() + "/";
  EXPECT_THROW(FHOEHENPROFIL(system), RuntimeError);
  EXPECT_EQ(*platform::readWholeFile(folder.path("hoehenprofil.csv")),
            "lfdnr,Distanz,Hoehe,Steigung");
}

}  // namespace
