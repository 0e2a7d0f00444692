/*
 * Tests the point import, which reads the converter's output Tarvik.csv into the work table
 * Tarvik.dbf inside a temporary current folder, with a FakeKit in place of real windows. Each test
 * writes a CSV, calls importPoints on a TarvikSystem, then reopens the table to compare every
 * record, field by field, with its padded text. The count of imported points is read from the
 * LABEL_5 caption on the main window. Failures are caught as RuntimeError and compared by
 * subsystem, code, description and operation. The layout checks in
 * work_table_layout::openWorkTable are tested both through the import and directly.
 */
#include "point_import.h"

#include <gtest/gtest.h>

#include "fake_kit.h"
#include "platform/files.h"
#include "platform/process.h"
#include "runtime_error.h"
#include "table/work_table_layout.h"
#include "table_files.h"
#include "temp_folder.h"

namespace {

// Column order of the converter's CSV. Most rows end in CRLF, but one test uses bare LF to show
// that LF line ends are read too.
const Text kHeader = "segid,startstop,x,y,z,lon,lat\r\n";

class PointImportTest : public ::testing::Test {
 protected:
  // Each test starts with an empty work table that has the standard fields. The relative name
  // resolves inside folder_, because inFolder_ has already made it the current folder.
  void SetUp() override { table_files::create("Tarvik.dbf", table_files::workTableFields()); }

  // A fatal assertion in a helper ends only the helper, so a failed write stops the file from
  // being written but not the test.
  void writeCsv(const Text& bytes) { ASSERT_TRUE(platform::writeWholeFile("Tarvik.csv", bytes)); }

  // The import shows its point count as this label's caption.
  const Text& countShown() { return kit_.control(kMainWindow, "LABEL_5").caption; }

  // The seven imported fields and the three working fields of a record.
  Text record(std::int64_t number) {
    // Record numbers start at 1, so callers pass n + 1 for the nth expected line.
    system_.table.goTo(number);
    Text out;
    // Fields are joined with "|" and get no separator before field 0. Each field comes out padded
    // to its width, for example SEGID 1 as nine blanks and "1".
    for (int field = 0; field < 10; ++field) out += (field ? "|" : "") + system_.table.text(field);
    return out;
  }

  // Returns the error that importPoints throws. If it throws none, the test fails here and gets an
  // empty error back, so the caller's checks also fail instead of reading garbage.
  RuntimeError importError() {
    try {
      importPoints(system_);
    } catch (const RuntimeError& error) {
      return error;
    }
    ADD_FAILURE() << "no run-time error";
    return RuntimeError("", 0, "", "");
  }

  // Declaration order matters: the folder exists before inFolder_ enters it, and kit_ exists
  // before system_ is built on it.
  TempFolder folder_;
  CurrentFolder inFolder_{folder_.root()};
  FakeKit kit_;
  TarvikSystem system_{kit_};
};

}  // namespace

// Every row whose x is a number is a point, whatever its sign; the header,
// an empty line, a point without a position (empty x) and an x that is no
// number are not.
TEST_F(PointImportTest, ImportsTheRowsWhoseXIsANumber) {
  // Tracing the rows: x values of 512345, 0, -3, 0.4, 0.5 and -7.6 are kept, giving 6 points. The
  // empty x, the blank line, "x" and "12m" are dropped. Rounding is to the nearest whole number,
  // so 0.4 becomes 0, 0.5 becomes 1 and -7.6 becomes -8. The quoted "ST,OP" stays one field. The
  // last row has only five columns, so its longitude and latitude are 0, and its STARTSTOP is cut
  // to 10 characters.
  writeCsv(kHeader +
           "1,START,512345,5401234,412,13.1234564,52.6543215\r\n"
           "1,,0,5401234,412,13,52\r\n"
           "1,,-3,5401234,412,13,52\r\n"
           "1,,,,,,\r\n"
           "1,,0.4,5401234,412,13,52\r\n"
           "2,\"ST,OP\",0.5,-2,-7,-0.5,1\r\n"
           "\r\n"
           "1,,x,5401234,412,13,52\r\n"
           "1,,12m,5401234,412,13,52\r\n"
           "3,START_TOO_LONG,-7.6,8,9\r\n");
  importPoints(system_);
  // The import leaves the table closed, which is why each check below opens it again.
  EXPECT_FALSE(system_.table.isOpen());
  EXPECT_EQ(countShown(), "6");
  const FakeKit::Control& label = kit_.control(kMainWindow, "LABEL_5");
  EXPECT_EQ(label.kind, "label");
  EXPECT_EQ(label.at.column, 150);
  EXPECT_EQ(label.at.row, 320);
  EXPECT_EQ(label.at.width, 350);
  EXPECT_EQ(label.at.height, 24);
  EXPECT_EQ(label.align, kit::Align::Left);
  EXPECT_TRUE(label.bold);

  system_.table.open("Tarvik");
  ASSERT_EQ(system_.table.recordCount(), 6);
  // ANZAHL, LFDNR and DISTANZ are not filled by the import and stay zero.
  const Text walkFields = "|       0|       0|    0.00";
  // Coordinates are rounded to six decimals: 13.1234564 becomes 13.123456 and 52.6543215 becomes
  // 52.654322.
  const std::vector<Text> expected = {
      "         1|START     |    512345|   5401234|   412|  13.123456|  52.654322",
      "         1|          |         0|   5401234|   412|  13.000000|  52.000000",
      "         1|          |        -3|   5401234|   412|  13.000000|  52.000000",
      "         1|          |         0|   5401234|   412|  13.000000|  52.000000",
      "         2|ST,OP     |         1|        -2|    -7|  -0.500000|   1.000000",
      "         3|START_TOO_|        -8|         8|     9|   0.000000|   0.000000",
  };
  for (std::size_t n = 0; n < expected.size(); ++n)
    EXPECT_EQ(record(static_cast<std::int64_t>(n + 1)), expected[n] + walkFields) << n + 1;
}

// The converter writes a longitude or latitude near 0 in exponent
// notation: it is read whole, not cut at the field's width.
TEST_F(PointImportTest, CoordinatesInExponentNotationAreReadWhole) {
  // If the text were cut at LONGITUDE's width of 11, it would read "-5.00125416" and lose the
  // exponent. Read whole, it gives -0.000050. Likewise -7.3E-06 rounds to -0.000007.
  writeCsv(kHeader +
           "1,START,600000,5000000,10,-5.00125416224621e-05,51.47781234\r\n"
           "1,,600001,5000001,10,0.000123,-7.3E-06\r\n");
  importPoints(system_);
  system_.table.open("Tarvik");
  EXPECT_EQ(record(1),
            "         1|START     |    600000|   5000000|    10|  -0.000050|  51.477812|"
            "       0|       0|    0.00");
  EXPECT_EQ(record(2),
            "         1|          |    600001|   5000001|    10|   0.000123|  -0.000007|"
            "       0|       0|    0.00");
}

// The header line alone still shows a count, "0".
TEST_F(PointImportTest, HeaderAloneImportsNothing) {
  writeCsv(kHeader);
  importPoints(system_);
  EXPECT_EQ(countShown(), "0");
  system_.table.open("Tarvik");
  EXPECT_EQ(system_.table.recordCount(), 0);
}

// The first import uses LF-only line ends.
TEST_F(PointImportTest, SecondImportReplacesPointsAndTheOneLabel) {
  writeCsv(kHeader + "1,START,10,10,1,1,1\n1,STOP,20,20,1,1,1\n");
  importPoints(system_);
  EXPECT_EQ(countShown(), "2");
  writeCsv(kHeader + "5,START,30,30,1,1,1\n");
  system_.table.open("Tarvik");  // left open by a check that returned to the window
  importPoints(system_);
  EXPECT_EQ(countShown(), "1");
  // The earlier label is released exactly once before the new one is defined, so only one LABEL_5
  // exists.
  EXPECT_EQ(kit_.released, (std::vector<Text>{"LABEL_5"}));
  system_.table.open("Tarvik");
  ASSERT_EQ(system_.table.recordCount(), 1);
  system_.table.goTo(1);
  // The records from the first import (SEGID 1) are gone, which shows the table was emptied rather
  // than added to.
  EXPECT_EQ(system_.table.number("SEGID"), 5);
}

// The table is missing, so opening it fails before any count label is shown.
TEST_F(PointImportTest, MissingWorkTableIsOpenError) {
  platform::removeFile("Tarvik.dbf");
  writeCsv(kHeader);
  const RuntimeError error = importError();
  EXPECT_EQ(error.code, 1001);
  EXPECT_EQ(error.description, "Open error");
  EXPECT_EQ(error.operation, "Tarvik.dbf (DOS Error 2)");
  EXPECT_FALSE(kit_.isDefined(kMainWindow, "LABEL_5"));
}

// Another holder keeps the table in use, so the import fails when it tries to empty it. No count
// label is defined.
TEST_F(PointImportTest, WorkTableHeldElsewhereFailsAtTheEmptying) {
  writeCsv(kHeader + "1,START,10,10,1,1,1\n");
  table_files::Holder other("Tarvik");
  ASSERT_TRUE(other.holds());
  const RuntimeError error = importError();
  EXPECT_EQ(error.subsystem, "DBFNTX");
  EXPECT_EQ(error.code, 2001);
  EXPECT_EQ(error.description, "Workarea not in use");
  EXPECT_FALSE(kit_.isDefined(kMainWindow, "LABEL_5"));
}

// SetUp created the table but no CSV was written, so the open error names the converter's output.
TEST_F(PointImportTest, MissingConverterOutputIsOpenErrorNamingIt) {
  const RuntimeError error = importError();
  EXPECT_EQ(error.code, 1001);
  EXPECT_EQ(error.operation, "Tarvik.csv (DOS Error 2)");
}

// A table of another layout is refused before anything is emptied, with an
// account that says what the work table needs.
TEST_F(PointImportTest, TableOfAnotherLayoutIsARunTimeErrorAndKeepsItsRecords) {
  using Fields = std::vector<dbf::Field>;
  // Replaces the field at a 0-based index. Messages count fields from 1, so with(2, Y) is reported
  // as "field 3".
  const auto with = [](std::size_t at, dbf::Field field) {
    Fields fields = table_files::workTableFields();
    fields[at] = field;
    return fields;
  };
  // Removes a field, which shifts every later field one place forward.
  const auto without = [](std::size_t at) {
    Fields fields = table_files::workTableFields();
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(at));
    return fields;
  };
  struct Case {
    const char* what;
    Fields fields;
    Text needs;
  };
  // Width cases: -180.000000 has 11 characters, so LONGITUDE with width 10 fails. -90.000000 has
  // 10, so LATITUDE with width 9 fails. 10000.00 has 8, so DISTANZ with width 7 fails.
  const Case cases[] = {
      {"three other fields",
       {{"NAME", 'C', 20, 0}, {"WERT", 'N', 8, 2}, {"ID", 'N', 5, 0}},
       "a field SEGID as field 1"},
      {"no STARTSTOP", without(1), "a text field STARTSTOP of at least 5 characters as field 2"},
      {"STARTSTOP a number", with(1, {"STARTSTOP", 'N', 10, 0}),
       "a text field STARTSTOP of at least 5 characters as field 2"},
      {"STARTSTOP too narrow", with(1, {"STARTSTOP", 'C', 4, 0}),
       "a text field STARTSTOP of at least 5 characters as field 2"},
      {"X and Y swapped", with(2, {"Y", 'N', 10, 0}), "a number field X as field 3"},
      {"LATITUDE as text", with(6, {"LATITUDE", 'C', 11, 0}), "a number field LATITUDE as field 7"},
      {"no DISTANZ", without(9), "a number field DISTANZ"},
      {"LONGITUDE without decimals", with(5, {"LONGITUDE", 'N', 11, 0}),
       "a number field LONGITUDE with 6 decimals that holds -180.000000"},
      {"LATITUDE with eight decimals", with(6, {"LATITUDE", 'N', 13, 8}),
       "a number field LATITUDE with 6 decimals that holds -90.000000"},
      {"LONGITUDE too narrow for -180", with(5, {"LONGITUDE", 'N', 10, 6}),
       "a number field LONGITUDE with 6 decimals that holds -180.000000"},
      {"LATITUDE too narrow for -90", with(6, {"LATITUDE", 'N', 9, 6}),
       "a number field LATITUDE with 6 decimals that holds -90.000000"},
      {"DISTANZ too narrow for 10000", with(9, {"DISTANZ", 'N', 7, 2}),
       "a number field DISTANZ that holds 10000.00"},
  };
  writeCsv(kHeader + "1,START,512345,5401234,412,13.1,52.6\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each table gets one record first. Finding it still there afterwards proves the layout check
    // refused the table before emptying it.
    table_files::createFilled("Tarvik.dbf", c.fields, "7,alt,1,2,3\r\n");
    const RuntimeError error = importError();
    EXPECT_EQ(error.subsystem, "DBFNTX");
    EXPECT_EQ(error.code, 1030);
    EXPECT_EQ(error.description, "Not the work table's fields");
    EXPECT_EQ(error.operation, "Tarvik.dbf needs " + c.needs);
    // The failed import may leave system_.table open, so it is closed before a separate WorkTable
    // counts the records.
    system_.table.close();
    WorkTable table;
    table.open("Tarvik");
    EXPECT_EQ(table.recordCount(), 1);
  }
}

// SEGID may be text, field names any case, and fields beyond the ten are
// left alone.
TEST_F(PointImportTest, LayoutAllowsTextSegmentsAnyCaseAndFurtherFields) {
  // A text SEGID, lowercase names such as "segid" and "lfdnr", and an extra eleventh field NOTIZ
  // are all accepted.
  std::vector<dbf::Field> fields = table_files::workTableFields();
  fields[0] = {"segid", 'C', 10, 0};
  fields[8].name = "lfdnr";
  fields.push_back({"NOTIZ", 'C', 10, 0});
  table_files::create("Tarvik.dbf", fields);
  writeCsv(kHeader + "A1,START,512345,5401234,412,13.1,52.6\r\n");
  importPoints(system_);
  EXPECT_EQ(countShown(), "1");
}

// ANZAHL and LFDNR must hold what a walk over the table's points writes:
// their count plus 1, three times their count.
TEST_F(PointImportTest, RoomForTheWalkFollowsThePointCount) {
  // Index 7 is ANZAHL and index 8 is LFDNR. Each row is a point with no start or stop.
  const auto table = [](int anzahl, int lfdnr, int points) {
    std::vector<dbf::Field> fields = table_files::workTableFields();
    fields[7].width = anzahl;
    fields[8].width = lfdnr;
    Text rows;
    for (int i = 0; i < points; ++i) rows += "1,,512345,5401234,412,13.1,52.6\r\n";
    table_files::createFilled("Tarvik.dbf", fields, rows);
  };
  struct Case {
    int anzahl, lfdnr, points;
    Text needs;  // empty when the table opens
  };
  // A 2-digit ANZAHL holds 99: 98 points need 99 and fit, but 99 points need 100 and do not. A
  // 2-digit LFDNR holds 99: 33 × 3 = 99 fits, but 34 × 3 = 102 does not. With 0 points, width 1 is
  // enough.
  const Case cases[] = {
      {2, 3, 98, ""}, {2, 3, 99, "a number field ANZAHL that holds 100"},
      {2, 2, 33, ""}, {2, 2, 34, "a number field LFDNR that holds 102"},
      {1, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " points");
    table(c.anzahl, c.lfdnr, c.points);
    try {
      // If the table opens, the case must expect no error. If it throws, the message must name the
      // expected field.
      work_table_layout::openWorkTable(system_.table);
      EXPECT_EQ(c.needs, "");
      EXPECT_EQ(system_.table.recordCount(), c.points);
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code, 1030);
      EXPECT_EQ(error.operation, "Tarvik.dbf needs " + c.needs);
    }
    // The table is closed before the next case rewrites the file.
    system_.table.close();
  }
}

// A table that GDAL writes with the work table's fields is one.
TEST_F(PointImportTest, TableWrittenByGdalWithTheSameFieldsIsTheWorkTable) {
  // ogr2ogr builds the table from an empty CSV, taking its field types and widths from the .csvt
  // file beside it. It must be present at /usr/bin and exit with 0.
  platform::removeFile("Tarvik.dbf");
  ASSERT_TRUE(platform::writeWholeFile(
      "leer.csv", "SEGID,STARTSTOP,X,Y,Z,LONGITUDE,LATITUDE,ANZAHL,LFDNR,DISTANZ\n"));
  ASSERT_TRUE(platform::writeWholeFile(
      "leer.csvt",
      "\"Integer(10)\",\"String(10)\",\"Integer(10)\",\"Integer(10)\",\"Integer(6)\","
      "\"Real(11.6)\",\"Real(11.6)\",\"Integer(8)\",\"Integer(8)\",\"Real(8.2)\"\n"));
  ASSERT_EQ(
      platform::runAndWait("/usr/bin/ogr2ogr", {"-f", "ESRI Shapefile", "Tarvik.dbf", "leer.csv"},
                           platform::environment()),
      0);
  writeCsv(kHeader + "1,START,512345,5401234,412,13.1234564,52.6543215\r\n");
  importPoints(system_);
  EXPECT_EQ(countShown(), "1");
  work_table_layout::openWorkTable(system_.table);
  system_.table.goTo(1);
  // Values read back after a GDAL-built table keep the six-decimal rounding.
  EXPECT_EQ(system_.table.number("LONGITUDE"), 13.123456);
  EXPECT_EQ(system_.table.number("LATITUDE"), 52.654322);
}
