// The empty work table the build places in the working folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "platform/files.h"
#include "table/dbf_file.h"
#include "table/work_table.h"
#include "table_files.h"
#include "temp_folder.h"

namespace {

// Path of the empty table the build places in its output tree. The tests here read it and copy it,
// and none writes to it in place.
const Text kShipped = Text(TARVIK_BINARY_DIR) + "/workdir/Tarvik.dbf";

// Runs command through the shell and gathers everything it prints. If popen fails the result is
// empty, so the callers' find or regex checks fail and print the empty output.
Text commandOutput(const Text& command) {
  Text out;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  std::size_t got;
  while (pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  if (pipe) ::pclose(pipe);
  return out;
}

}  // namespace

// 0x03 is the dBASE III version byte and 0x1A the end-of-file marker. The ten fields must appear
// in exactly this order, with STARTSTOP a character field at least 5 wide and both coordinate
// fields carrying 6 decimals.
TEST(WorkTableData, HeaderHoldsTheTenFieldsInOrderAndNoRecords) {
  const std::optional<Text> bytes = platform::readWholeFile(kShipped);
  ASSERT_TRUE(bytes) << kShipped;
  ASSERT_GE(bytes->size(), 32u);
  EXPECT_EQ((*bytes)[0], 0x03);
  EXPECT_EQ(bytes->back(), 0x1A);
  const std::optional<dbf::Table> table = dbf::parse(*bytes);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->count, 0);
  const char* names[] = {"SEGID", "STARTSTOP", "X", "Y", "Z",
                         "LONGITUDE", "LATITUDE", "ANZAHL", "LFDNR", "DISTANZ"};
  ASSERT_EQ(table->fields.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(table->fields[i].name, names[i]);
  EXPECT_EQ(table->fields[1].type, 'C');
  EXPECT_GE(table->fields[1].width, 5);
  EXPECT_EQ(table->fields[5].decimals, 6);
  EXPECT_EQ(table->fields[6].decimals, 6);
}

TEST(WorkTableData, OgrinfoSeesTheFieldsAndTheEmptyTable) {
  const Text out = commandOutput("ogrinfo -al -so -ro " + kShipped + " 2>&1");
  EXPECT_NE(out.find("Feature Count: 0"), Text::npos) << out;
  // The type GDAL reports for a number depends on its width and version.
  const char* lines[] = {"SEGID: \\w+ \\(10\\.0\\)",     "STARTSTOP: String \\(10\\.0\\)",
                         "X: \\w+ \\(10\\.0\\)",         "Y: \\w+ \\(10\\.0\\)",
                         "Z: \\w+ \\(6\\.0\\)",          "LONGITUDE: Real \\(11\\.6\\)",
                         "LATITUDE: Real \\(11\\.6\\)",   "ANZAHL: \\w+ \\(8\\.0\\)",
                         "LFDNR: \\w+ \\(8\\.0\\)",      "DISTANZ: Real \\(8\\.2\\)"};
  Text pattern;
  // Each field line is followed by \n[^]*, which in ECMAScript matches any run of characters
  // including newlines. The fields must therefore appear in this order, with anything between
  // them.
  for (const char* line : lines) pattern += Text(line) + "\\n[^]*";
  EXPECT_TRUE(std::regex_search(out, std::regex(pattern, std::regex::ECMAScript))) << out;
}

// Fills every field with its most negative or widest value, then writes counters as large as a
// million-point track could reach. DISTANZ keeps two decimals, so 10000 survives and 0.005 reads
// back as 0.01.
TEST(WorkTableData, ValuesOfAMillionPointsFit) {
  TempFolder folder;
  CurrentFolder inFolder(folder.root());
  ASSERT_TRUE(platform::writeWholeFile("Tarvik.dbf", *platform::readWholeFile(kShipped)));
  ASSERT_TRUE(platform::writeWholeFile(
      "p.csv", "999999,START,-99999999,-99999999,-99999,-179.999999,-89.999999\n"));
  WorkTable table;
  table.open("Tarvik");
  table.appendFromCsv("p.csv");
  table.goTo(1);
  EXPECT_EQ(table.number("X"), -99999999);
  EXPECT_EQ(table.number("Z"), -99999);
  EXPECT_EQ(table.number("LONGITUDE"), -179.999999);
  table.write("ANZAHL", 1000001);
  table.write("LFDNR", 2999999);
  table.write("DISTANZ", 10000);
  EXPECT_EQ(table.number("DISTANZ"), 10000);
  table.write("DISTANZ", 0.005);
  EXPECT_EQ(table.number("DISTANZ"), 0.01);
}
