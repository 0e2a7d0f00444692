// The records the converter reads from a real shapefile, with the changes
// other programs leave in one: records marked deleted, an index of fewer
// shapes than the table holds, a table shorter than its header says.
#include "shapefile_records.h"

#include <gtest/gtest.h>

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

}  // namespace
