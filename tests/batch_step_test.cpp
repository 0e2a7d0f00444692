// FDBFERZEUGEN: the batch written and run in the working folder through
// tarvik-cmd and the real ogr2ogr, the tests of the converter call (the
// batch's exit status, the size and the last line end of its output), and
// the import that follows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "conversion_batch.h"
#include "fake_kit.h"
#include "platform/files.h"
#include "point_shapefile.h"
#include "shapefile_records.h"
#include "startup.h"
#include "table/csv_rows.h"
#include "table_files.h"
#include "tarvik_system.h"
#include "temp_folder.h"

namespace {

const Text kFailure = "Aufruf von OGR2OGR gescheitert - Daten, Pfad?";

class BatchStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_.settings.MVERZEICHNIS = work_.root() + "/";
    system_.settings.MPROJDB = "/usr/share/proj/proj.db";
    system_.osCommandInterpreter = TARVIK_COMMAND_INTERPRETER;
    table_files::create(work_.path("Tarvik.dbf"), table_files::workTableFields());
  }

  // Runs the step from another current folder; true when it ended the system.
  bool run() {
    CurrentFolder elsewhere(elsewhere_.root());
    try {
      FDBFERZEUGEN(system_);
    } catch (const ProcessEnded&) {
      return true;
    }
    EXPECT_EQ(platform::currentFolder(), work_.root());
    return false;
  }

  std::int64_t pointsInTable() {
    system_.table.open(work_.path("Tarvik"));
    const std::int64_t count = system_.table.recordCount();
    system_.table.close();
    return count;
  }

  // A command interpreter that only leaves a "Tarvik.csv" of these bytes (a
  // printf format).
  void interpreterWriting(const Text& bytes) {
    const Text script = elsewhere_.path("interpreter");
    shellScript(script, "printf '" + bytes + "' > Tarvik.csv\n");
    system_.osCommandInterpreter = script;
  }

  // A converter in the working folder, which the batch runs in place of the
  // one on PATH.
  void converter(const Text& commands) { shellScript(work_.path("ogr2ogr"), commands); }

  static void shellScript(const Text& name, const Text& commands) {
    ASSERT_TRUE(platform::writeWholeFile(name, "#!/bin/sh\n" + commands));
    std::filesystem::permissions(name, std::filesystem::perms::owner_all);
  }

  // A work table that holds one point, from an earlier conversion.
  void earlierPointInTable() {
    table_files::createFilled(work_.path("Tarvik.dbf"), table_files::workTableFields(),
                              "1,START,560000,5930000,1,9.9,53.5\r\n");
  }

  void expectFailureReported() {
    ASSERT_EQ(kit_.boxes.size(), 1u);
    EXPECT_EQ(kit_.boxes[0].message, kFailure);
    EXPECT_EQ(kit_.boxes[0].title, "Fehlermeldung");
    EXPECT_TRUE(kit_.windowsReleased);
  }

  TempFolder work_, elsewhere_, sources_;
  FakeKit kit_;
  TarvikSystem system_{kit_};
};

TEST_F(BatchStepTest, ConvertsTheSourceAndImportsItsPoints) {
  ASSERT_TRUE(makePointShapefile(sources_.path("wege.shp"), walkPoints(15)));
  system_.settings.MDATEI = sources_.path("wege.shp");
  EXPECT_FALSE(run());
  EXPECT_TRUE(kit_.boxes.empty());
  EXPECT_EQ(kit_.control(kMainWindow, "LABEL_5").caption, "15");
  EXPECT_FALSE(system_.table.isOpen());
  EXPECT_GE(platform::fileSize(work_.path("Tarvik.csv")), 10);
  EXPECT_TRUE(platform::isPlainFile(work_.path("csverzeugen.bat")));
  EXPECT_EQ(pointsInTable(), 15);
}

// A track whose name differs only in letter case is another file; the
// chosen one's parts count whatever the case of their extensions.
TEST_F(BatchStepTest, ConvertsTheChosenShapefileNotItsCaseTwin) {
  ASSERT_TRUE(makePointShapefile(sources_.path("weg.shp"), walkPoints(10)));
  ASSERT_TRUE(makePointShapefile(sources_.path("WEG.shp"), walkPoints(199)));
  system_.settings.MDATEI = sources_.path("weg.shp");
  EXPECT_FALSE(run());
  EXPECT_EQ(pointsInTable(), 10);

  for (const char* part : {"shp", "shx", "dbf", "prj"}) {
    std::filesystem::rename(sources_.path("weg.") + part,
                            sources_.path("weg.") + text::upper(part));
  }
  ASSERT_TRUE(makePointShapefile(sources_.path("Weg.shp"), walkPoints(12)));
  system_.settings.MDATEI = sources_.path("weg.SHP");
  EXPECT_FALSE(run());
  EXPECT_TRUE(kit_.boxes.empty());
  EXPECT_EQ(pointsInTable(), 10);
}

// Installed in a folder that Windows-1252 cannot name, the program runs the
// interpreter beside it, never one in the folder that the lossy name names.
TEST_F(BatchStepTest, InterpreterBesideAProgramInAFolderWindows1252CannotName) {
  namespace fs = std::filesystem;
  const std::string installed =
      sources_.root() +
      "/\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0";  // Программа
  const std::string decoy = text::toUtf8(text::fromUtf8(installed));
  ASSERT_EQ(decoy, sources_.root() + "/?????????");
  ASSERT_TRUE(fs::create_directory(installed));
  ASSERT_TRUE(fs::create_directory(decoy));
  fs::create_symlink(TARVIK_COMMAND_INTERPRETER, installed + "/tarvik-cmd");
  const Text decoyRan = elsewhere_.path("decoy-ran");
  shellScript(decoy + "/tarvik-cmd", "touch '" + decoyRan + "'\n");
  {
    CurrentFolder here(work_.root());
    ASSERT_TRUE(startUp(system_, installed + "/tarvik"));
  }
  system_.settings.MPROJDB = "/usr/share/proj/proj.db";
  ASSERT_TRUE(makePointShapefile(sources_.path("wege.shp"), walkPoints(12)));
  system_.settings.MDATEI = sources_.path("wege.shp");
  EXPECT_FALSE(run());
  EXPECT_TRUE(kit_.boxes.empty());
  EXPECT_FALSE(platform::exists(decoyRan));
  EXPECT_EQ(pointsInTable(), 12);
}

TEST_F(BatchStepTest, FailedConversionIsReportedAndEndsTheSystem) {
  earlierPointInTable();
  ASSERT_TRUE(platform::writeWholeFile(work_.path("Tarvik.csv"), Text(200, 'x')));
  EXPECT_TRUE(run());  // no source chosen
  expectFailureReported();
  EXPECT_FALSE(kit_.isDefined(kMainWindow, "LABEL_5"));
  EXPECT_EQ(platform::fileSize(work_.path("Tarvik.csv")), -1);
  EXPECT_EQ(pointsInTable(), 1);  // not refilled
}

TEST_F(BatchStepTest, InterpreterThatCannotStartIsAFailedConversion) {
  ASSERT_TRUE(platform::writeWholeFile(work_.path("Tarvik.csv"),
                                       "x\r\n1,START,560000,5930000,1,9.9,53.5\r\n"));
  system_.osCommandInterpreter = elsewhere_.path("missing");
  EXPECT_TRUE(run());
  ASSERT_EQ(kit_.boxes.size(), 1u);
  EXPECT_EQ(kit_.boxes[0].message, kFailure);
}

TEST_F(BatchStepTest, OutputOfTenBytesPassesTheSizeTest) {
  // The copy of a source without records, which the header alone matches.
  ASSERT_TRUE(makeWktShapefile(work_.path("inputshape.shp"), "", "POINTZ"));
  struct Case {
    Text bytes;
    bool ends;
  };
  for (const Case& c : {Case{"", true}, Case{"12345678\\n", true}, Case{"123456789\\n", false}}) {
    SCOPED_TRACE(c.bytes);
    kit_.boxes.clear();
    interpreterWriting(c.bytes);
    EXPECT_EQ(run(), c.ends);
    EXPECT_EQ(kit_.boxes.size(), c.ends ? 1u : 0u);
    if (!c.ends) {
      EXPECT_EQ(kit_.control(kMainWindow, "LABEL_5").caption, "0");
    }
  }
}

// The converter's exit status, the end of its output's last line and its
// number of rows decide alike: any one failing is a failed converter call.
TEST_F(BatchStepTest, ConverterThatFailsOrStopsShortIsAFailedConversion) {
  ASSERT_TRUE(makePointShapefile(sources_.path("drei.shp"), walkPoints(3)));
  system_.settings.MDATEI = sources_.path("drei.shp");
  const Text header = "segid,startstop,x,y,z,longitude,latitude";
  const Text points =
      "1,START,560000,5930000,20,9.9,53.5\\n1,,560010,5930003,20,9.9,53.5\\n1,STOP,560020";
  const Text lastPointEnd = ",5930006,21,9.9,53.5";
  const Text whole = header + "\\n" + points + lastPointEnd + "\\n";
  struct Case {
    const char* what;
    Text output;  // a printf format
    int status;
    bool ends;
  };
  const Case cases[] = {
      {"whole output, status 1", whole, 1, true},
      {"cut mid-line, status 0", header + "\\n" + points, 0, true},
      {"cut after a line end, status 0", header + "\\n" + points.substr(0, points.rfind("1,STOP")),
       0, true},
      {"header only, status 0", header + "\\n", 0, true},
      {"cut inside a quoted mark after a line end, status 0",
       header + "\\n" + points.substr(0, points.rfind("1,STOP")) + "1,\"ST\\n", 0, true},
      {"a row too many, status 0", whole + "1,,560030,5930009,21,9.9,53.5\\n", 0, true},
      {"whole output, status 0", whole, 0, false},
      {"CR line ends, status 0", header + "\\r" + points + lastPointEnd + "\\r", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit_.boxes.clear();
    kit_.windowsReleased = false;
    earlierPointInTable();
    converter("printf '" + c.output + "' > Tarvik.csv\nexit " + std::to_string(c.status) + "\n");
    EXPECT_EQ(run(), c.ends);
    ASSERT_GE(platform::fileSize(work_.path("Tarvik.csv")), 10);
    if (c.ends) {
      expectFailureReported();
      EXPECT_EQ(pointsInTable(), 1);  // not refilled
    } else {
      EXPECT_TRUE(kit_.boxes.empty());
      EXPECT_EQ(kit_.control(kMainWindow, "LABEL_5").caption, "3");
      EXPECT_EQ(pointsInTable(), 3);
    }
  }
}

// Rows "segid,startstop,WKT" of `count` points 10 m apart, START first and
// STOP last; every point whose number is in `withoutGeometry` has none.
std::string wktRows(int count, bool threeD, std::vector<int> withoutGeometry = {}) {
  std::string rows;
  for (int i = 0; i < count; ++i) {
    const std::string mark = i == 0 ? "START" : i == count - 1 ? "STOP" : "";
    const std::string x = std::to_string(560000 + 10 * i);
    const bool none =
        std::find(withoutGeometry.begin(), withoutGeometry.end(), i) != withoutGeometry.end();
    const std::string point =
        threeD ? "POINT Z (" + x + " 5930000 20)" : "POINT (" + x + " 5930000)";
    rows += "1," + mark + "," + (none ? "" : point) + "\n";
  }
  return rows;
}

// The real converter on sources that convert: the test of its rows against
// the records it reads fails none of them.
TEST_F(BatchStepTest, SourcesThatConvertPassTheTestOfTheirRows) {
  struct Case {
    const char* what;
    std::string rows;
    const char* type;
    Text shown;  // the points imported
  };
  const Case cases[] = {
      {"3-D points", wktRows(12, true), "POINTZ", "12"},
      {"2-D points", wktRows(12, false), "POINT", "12"},
      {"records without geometry", wktRows(12, true, {3, 7}), "POINTZ", "10"},
      {"no records", "", "POINTZ", "0"},
      {"marks beyond ASCII, with comma and quote",
       "1,START,POINT Z (560000 5930000 20)\n1,\"M\xC3\xBC\xC3\x9F,\"\"\",POINT Z (560010 5930000 "
       "20)\n1,STOP,POINT Z (560020 5930000 20)\n",
       "POINTZ", "3"},
  };
  int source = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit_.boxes.clear();
    const std::string shp = sources_.path("quelle" + std::to_string(++source) + ".shp");
    ASSERT_TRUE(makeWktShapefile(shp, c.rows, c.type));
    system_.settings.MDATEI = shp;
    EXPECT_FALSE(run());
    EXPECT_TRUE(kit_.boxes.empty());
    EXPECT_EQ(kit_.control(kMainWindow, "LABEL_5").caption, c.shown);
  }
}

// Records that another program left marked deleted, and an index of fewer
// shapes than the table holds: the converter's rows agree with the count.
TEST_F(BatchStepTest, RowsAgreeWithTheRecordsCountedAsTheConverterReadsThem) {
  ASSERT_TRUE(makePointShapefile(sources_.path("wege.shp"), walkPoints(40)));
  system_.settings.MDATEI = sources_.path("wege.shp");
  cutIndex(sources_.path("wege"), 30);
  EXPECT_FALSE(run());
  EXPECT_EQ(kit_.control(kMainWindow, "LABEL_5").caption, "30");

  markDeleted(sources_.path("wege"), {4, 5, 20});
  run();  // the converter reports the deleted records with a status of its own
  const Text output = platform::readWholeFile(work_.path("Tarvik.csv")).value();
  EXPECT_EQ(csv::rowCount(output), 1 + 27);
  EXPECT_EQ(recordsTheConverterReads(work_.path("inputshape")), 27);
}

// The real converter writing to a disk that fills up: its writes fail, it
// still ends with 0, and its output stops where the disk was full: inside a
// line, or just after a line end.
TEST_F(BatchStepTest, OutputCutByAFullDiskIsAFailedConversion) {
  // Of these points' output, several blocks of 512 bytes end with a line
  // end, the first at block 263.
  ASSERT_TRUE(makePointShapefile(sources_.path("wege.shp"), walkPoints(4000)));
  system_.settings.MDATEI = sources_.path("wege.shp");
  ASSERT_FALSE(run());
  const Text whole = platform::readWholeFile(work_.path("Tarvik.csv")).value();
  ASSERT_EQ(pointsInTable(), 4000);

  // "ulimit -f" counts blocks of 512 bytes.
  const auto cutAfter = [&](std::size_t blocks) { return whole[blocks * 512 - 1]; };
  const auto firstCut = [&](bool afterLineEnd) {
    std::size_t blocks = whole.size() / 1024;
    while (blocks * 512 < whole.size() && (cutAfter(blocks) == '\n') != afterLineEnd) ++blocks;
    return blocks;
  };
  for (const bool afterLineEnd : {false, true}) {
    SCOPED_TRACE(afterLineEnd ? "cut after a line end" : "cut inside a line");
    kit_.boxes.clear();
    const std::size_t blocks = firstCut(afterLineEnd);
    ASSERT_LT(blocks * 512, whole.size());
    converter("ulimit -f " + std::to_string(blocks) + "\ntrap '' XFSZ\nexec ogr2ogr \"$@\"\n");
    earlierPointInTable();
    EXPECT_TRUE(run());
    EXPECT_EQ(platform::readWholeFile(work_.path("Tarvik.csv")), whole.substr(0, blocks * 512));
    expectFailureReported();
    EXPECT_EQ(pointsInTable(), 1);  // not refilled
  }
}

}  // namespace
