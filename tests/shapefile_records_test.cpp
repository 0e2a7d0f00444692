// The records the converter reads from a real shapefile, with the changes
// other programs leave in one: records marked deleted, an index of fewer
// shapes than the table holds, a table shorter than its header says; and
// the extent that the header of its main file gives.
#include "shapefile_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/files.h"
#include "point_shapefile.h"
#include "table/dbf_file.h"
#include "temp_folder.h"

namespace {

class ShapefileRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(makePointShapefile(folder_.path("weg.shp"), walkPoints(12)));
  }

  std::optional<std::int64_t> records() { return recordsTheConverterReads(folder_.path("weg")); }

  Text bytes(const char* extension) {
    return platform::readWholeFile(folder_.path("weg.") + extension).value();
  }
  void write(const char* extension, const Text& bytes) {
    ASSERT_TRUE(platform::writeWholeFile(folder_.path("weg.") + extension, bytes));
  }

  TempFolder folder_;
};

TEST_F(ShapefileRecordsTest, DeletedRecordsAndShapesBeyondTheIndexAreNotRead) {
  EXPECT_EQ(records(), 12);

  markDeleted(folder_.path("weg"), {0, 5, 11});
  EXPECT_EQ(records(), 9);

  cutIndex(folder_.path("weg"), 8);
  EXPECT_EQ(records(), 6);

  // A table cut inside its eighth record, its header still saying twelve.
  const Text table = bytes("dbf");
  const std::size_t record = static_cast<std::size_t>(dbf::parse(table)->recordSize);
  write("dbf", table.substr(0, table.size() - 1 - 5 * record + 3));
  EXPECT_EQ(records(), 5);
}

TEST_F(ShapefileRecordsTest, NothingWithoutIndexOrTable) {
  for (const char* part : {"shx", "dbf"}) {
    SCOPED_TRACE(part);
    const Text kept = bytes(part);
    ASSERT_TRUE(platform::removeFile(folder_.path("weg.") + part));
    EXPECT_EQ(records(), std::nullopt);
    write(part, kept.substr(0, 20));
    EXPECT_EQ(records(), std::nullopt);
    write(part, kept);
  }
  EXPECT_EQ(records(), 12);
}

// The box that ogr2ogr writes round the points, then headers that are no
// shapefile's or give no box.
TEST_F(ShapefileRecordsTest, TheExtentOfTheMainFilesHeader) {
  std::vector<ShapePoint> points = walkPoints(12);
  points[4].y = 5930250.5;
  points[7].y = 5929990;
  ASSERT_TRUE(makePointShapefile(folder_.path("box.shp"), points));
  const std::optional<ShapeExtent> box = shapefileExtent(folder_.path("box.shp"));
  ASSERT_TRUE(box);
  EXPECT_EQ(box->xmin, 560000);
  EXPECT_EQ(box->xmax, 560110);
  EXPECT_EQ(box->ymin, 5929990);
  EXPECT_EQ(box->ymax, 5930250.5);

  const Text header = bytes("shp").substr(0, 100);
  const auto withBound = [&](std::size_t bound, double value) {
    Text changed = header;
    std::memcpy(changed.data() + 36 + 8 * bound, &value, sizeof value);
    return changed;
  };
  struct Case {
    const char* what;
    Text bytes;
  };
  const Case cases[] = {
      {"cut inside the header", header.substr(0, 99)},
      {"an index's header of another file code", "\0\0\x27\x0B" + header.substr(4)},
      {"xmin not a number", withBound(0, std::numeric_limits<double>::quiet_NaN())},
      {"ymax infinite", withBound(3, std::numeric_limits<double>::infinity())},
      {"xmin above xmax", withBound(0, 560111)},
      {"ymin above ymax", withBound(1, 5930040)},
  };
  for (const Case& c : cases) {
    write("shp", c.bytes);
    EXPECT_EQ(shapefileExtent(folder_.path("weg.shp")), std::nullopt) << c.what;
  }
  EXPECT_EQ(shapefileExtent(folder_.path("fehlt.shp")), std::nullopt);
  write("shp", header);
  EXPECT_TRUE(shapefileExtent(folder_.path("weg.shp")));
}

}  // namespace
