// The conversion batch run through tarvik-cmd and the real ogr2ogr, on real
// point shapefiles: what reaches "Tarvik.csv", and that no source path makes
// the batch touch anything outside the working folder or run anything else.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "conversion_batch.h"
#include "platform/files.h"
#include "platform/process.h"
#include "point_shapefile.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Default MPROJDB for every conversion that names no other; the batch takes its PROJ folder from
// the text before this path's last separator.
const Text kProjDb = "/usr/share/proj/proj.db";

// Splits at each '\n' and drops one trailing '\r', so CR LF and LF files give the same rows; cells
// are split at every comma with no regard to quotes. For example "a,b\r\nc\n" gives
// {{"a","b"},{"c"}}, and empty input gives no rows.
std::vector<std::vector<Text>> csvRows(const Text& bytes) {
  std::vector<std::vector<Text>> rows;
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<Text> values;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) values.push_back(cell);
    rows.push_back(values);
  }
  return rows;
}

// Strips the first and last character when the value opens with a double quote, so "\"560010\""
// reads as 560010. The value must not be empty, and stod throws on text that is not a number,
// which fails the test.
double number(const Text& value) {
  return std::stod(value.front() == '"' ? value.substr(1, value.size() - 2) : value);
}

// Copies the current environment without the entries that start with prefix. Passing the '=' as
// well, as in "PATH=", keeps longer names such as "PATHEXT=".
platform::OsStrings environmentWithout(std::string_view prefix) {
  platform::OsStrings result;
  for (const std::string& entry : platform::environment()) {
    if (!entry.starts_with(prefix)) result.push_back(entry);
  }
  return result;
}

// A working folder as the current folder, and the batch run in it.
struct WorkingFolder {
  // here takes folder.root(), which works only because folder is declared before here and so is
  // built first. On destruction, the previous current folder comes back before the temporary
  // folder goes.
  WorkingFolder() : here(folder.root()) {}

  // Writes the batch for this source and runs it through tarvik-cmd with
  // that environment; the exit status of tarvik-cmd.
  int convert(const Text& source, const Text& projDb = kProjDb,
              const platform::OsStrings& environment = platform::environment()) {
    // A fresh RunSettings per call, so only the source and the PROJ database differ from the
    // defaults.
    RunSettings settings;
    settings.MPROJDB = projDb;
    settings.MDATEI = source;
    writeConversionBatch(settings);
    // The batch is named relative to the current folder, which is the working folder. The
    // environment is passed explicitly so that cases can drop PATH or PROJ_DATA.
    const std::optional<int> status =
        platform::runAndWait(TARVIK_COMMAND_INTERPRETER, {"csverzeugen.bat"}, environment);
    EXPECT_TRUE(status) << "tarvik-cmd did not start";
    // An interpreter that never started gives no status; -1 then keeps every check against 0
    // failing.
    return status.value_or(-1);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.root())) {
      names.push_back(entry.path().filename().string());
    }
    // Sorted so the comparison with a fixed list does not depend on the order of directory
    // entries.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder;
  CurrentFolder here;
};

TEST(BatchRun, ConverterWritesProjectedAndGeographicCoordinates) {
  TempFolder source;
  ASSERT_TRUE(makePointShapefile(source.path("wege.shp"), walkPoints(20)));
  ASSERT_TRUE(platform::writeWholeFile(source.path("wege.shp.xml"), "<x/>"));
  WorkingFolder work;
  // A stale output of 100 bytes; the 21 rows expected below show that it is replaced, not appended
  // to.
  ASSERT_TRUE(platform::writeWholeFile("Tarvik.csv", Text(100, 'x')));
  EXPECT_EQ(work.convert(source.path("wege.shp")), 0);

  EXPECT_EQ(work.files(), (std::vector<std::string>{"Tarvik.csv", "csverzeugen.bat",
                                                    "inputshape.dbf", "inputshape.prj",
                                                    "inputshape.shp", "inputshape.shx"}));
  const Text output = platform::readWholeFile("Tarvik.csv").value();
  EXPECT_TRUE(output.ends_with("\n"));
  const auto rows = csvRows(output);
  // 21 rows: the header and the 20 points.
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(rows[0], (std::vector<Text>{"segid", "startstop", "x", "y", "z", "longitude",
                                        "latitude"}));
  for (std::size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(rows[i].size(), 7u);
    EXPECT_EQ(number(rows[i][0]), 1);
    EXPECT_EQ(rows[i][1], i == 1 ? "START" : i == 20 ? "STOP" : "");
    EXPECT_EQ(number(rows[i][2]), 560000 + 10 * (i - 1));
    EXPECT_EQ(number(rows[i][3]), 5930000 + 3 * (i - 1));
    // The expected z is whole: for i = 2 it is round(20.5) = 21, because std::round rounds halves
    // away from zero.
    EXPECT_EQ(number(rows[i][4]), std::round(20 + 0.5 * (i - 1)));
    // 32U 560000 5930000 lies east of Hamburg.
    EXPECT_NEAR(number(rows[i][5]), 9.9049, 0.01);
    EXPECT_NEAR(number(rows[i][6]), 53.5155, 0.01);
  }
}

TEST(BatchRun, AnySourcePathIsCopiedLiterallyAndRunsNothingElse) {
  const Text folders[] = {
      "mit Leerzeichen", "100% sicher", "%PATH%", "a & touch pwned &", "x ^& y^",
      "M\xFCller \xE4\xF6\xDF",  // Windows-1252 umlauts
      "sag \"hallo\" & touch pwned", "$(touch pwned)", "`touch pwned`", "x; touch pwned |",
  };
  TempFolder sources;
  ASSERT_TRUE(makePointShapefile(sources.path("wege.shp"), walkPoints(12)));
  for (const Text& name : folders) {
    SCOPED_TRACE(name);
    const Text folder = sources.path(name);
    // The names are converted by text::toUtf8 before they reach std::filesystem, since some hold
    // single-byte umlauts.
    fs::create_directory(text::toUtf8(folder));
    // Folder and file both carry the name.
    const Text base = folder + "/" + name;
    for (const char* extension : {".shp", ".shx", ".dbf", ".prj"}) {
      fs::copy_file(sources.path("wege") + extension, text::toUtf8(base) + extension);
    }
    // A new working folder for each name, so no output from an earlier name can satisfy the row
    // count.
    WorkingFolder work;
    work.convert(base + ".shp");
    // 13 rows are the header and 12 points; a missing output reads as "" and gives 0 rows.
    EXPECT_EQ(csvRows(platform::readWholeFile("Tarvik.csv").value_or("")).size(), 13u);
    // The file that any of these names would create if run as a command is looked for in each
    // folder a command might run in.
    EXPECT_FALSE(platform::exists("pwned"));
    EXPECT_FALSE(platform::exists(folder + "/pwned"));
    EXPECT_FALSE(platform::exists(sources.path("pwned")));
  }
}

// A source without points gives the column names alone, with their line
// end: the step then imports no points, as for any other sound output.
TEST(BatchRun, SourceWithoutPointsGivesTheHeaderLineAlone) {
  TempFolder source;
  ASSERT_TRUE(makePointShapefile(source.path("wege.shp"), {}));
  WorkingFolder work;
  EXPECT_EQ(work.convert(source.path("wege.shp")), 0);
  EXPECT_EQ(platform::readWholeFile("Tarvik.csv"),
            "segid,startstop,x,y,z,longitude,latitude\n");
}

TEST(BatchRun, UpperCaseExtensionsArriveAsTheConverterExpectsThem) {
  TempFolder source;
  ASSERT_TRUE(makePointShapefile(source.path("wege.shp"), walkPoints(12)));
  for (const char* extension : {"shp", "shx", "dbf", "prj"}) {
    fs::rename(source.path("wege.") + extension, source.path("WEGE.") + text::upper(extension));
  }
  WorkingFolder work;
  work.convert(source.path("WEGE.SHP"));
  EXPECT_EQ(csvRows(platform::readWholeFile("Tarvik.csv").value_or("")).size(), 13u);
}

TEST(BatchRun, WithoutAProjFolderTheConverterUsesItsOwnData) {
  TempFolder source;
  ASSERT_TRUE(makePointShapefile(source.path("wege.shp"), walkPoints(12)));
  WorkingFolder work;
  // A blank path leaves the PROJ folder empty, as DerivedFoldersAndBases shows for " ".
  work.convert(source.path("wege.shp"), " ");
  EXPECT_EQ(csvRows(platform::readWholeFile("Tarvik.csv").value_or("")).size(), 13u);
}

// Each failure ends tarvik-cmd with a status other than 0 and leaves no
// output of 10 bytes or more, also when an earlier conversion left one.
TEST(BatchRun, FailuresLeaveNoUsableOutput) {
  TempFolder source;
  ASSERT_TRUE(makePointShapefile(source.path("wege.shp"), walkPoints(12)));
  ASSERT_TRUE(makePointShapefile(source.path("ohne.shp"), walkPoints(12), false));
  platform::OsStrings withoutUsrBin = environmentWithout("PATH=");
  // The old PATH is dropped first, so the only PATH left names a folder that does not exist.
  withoutUsrBin.push_back("PATH=/nonexistent");
  // PROJ_DATA would take the place of the batch's PROJ_LIB.
  const platform::OsStrings withoutProjData = environmentWithout("PROJ_DATA=");
  struct Case {
    const char* what;
    Text source, projDb;
    platform::OsStrings environment;
  };
  const Case cases[] = {
      {"no source", "", kProjDb, platform::environment()},
      {"source without a dot", source.path("wege"), kProjDb, platform::environment()},
      {"no ogr2ogr on PATH", source.path("wege.shp"), kProjDb, withoutUsrBin},
      {"source without startstop", source.path("ohne.shp"), kProjDb, platform::environment()},
      {"PROJ folder without proj.db", source.path("wege.shp"), source.path("proj.db"),
       withoutProjData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkingFolder work;
    // Planted anew in each case so that an output surviving the failure would show as 100 bytes.
    ASSERT_TRUE(platform::writeWholeFile("Tarvik.csv", Text(100, 'x')));
    EXPECT_NE(work.convert(c.source, c.projDb, c.environment), 0);
    // fileSize gives -1 for a missing file, so deleting the output also passes.
    EXPECT_LT(platform::fileSize("Tarvik.csv"), 10);
  }
}

TEST(BatchRun, SourceChosenAsTheOldCopyIsDeletedBeforeItIsCopied) {
  WorkingFolder work;
  ASSERT_TRUE(makePointShapefile(work.folder.path("inputshape.shp"), walkPoints(12)));
  // The source is the working folder's own old copy, which the batch deletes before copying;
  // nothing is left to convert.
  EXPECT_NE(work.convert(work.folder.path("inputshape.shp")), 0);
  EXPECT_EQ(platform::fileSize("Tarvik.csv"), -1);
  EXPECT_FALSE(platform::exists("inputshape.shp"));
}

TEST(BatchRun, ExampleWalkConverts) {
  WorkingFolder work;
  work.convert(TARVIK_SOURCE_DIR "/examples/wanderweg.shp");
  const auto rows = csvRows(platform::readWholeFile("Tarvik.csv").value_or(""));
  // 203 rows: the header and 202 points, of which 200 are unmarked.
  ASSERT_EQ(rows.size(), 203u);
  std::map<Text, int> marks;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ++marks[rows[i][1]];
    EXPECT_NEAR(number(rows[i][5]), 9.91, 0.02);
    EXPECT_NEAR(number(rows[i][6]), 53.52, 0.02);
  }
  EXPECT_EQ(marks, (std::map<Text, int>{{"", 200}, {"START", 1}, {"STOP", 1}}));
  EXPECT_EQ(rows[1][1], "START");
  EXPECT_EQ(rows[202][1], "STOP");
}

}  // namespace
