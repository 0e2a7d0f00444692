// FUMWANDLUNG through the menu's own commands: the source and target chosen
// in scripted dialogs, the batch run by tarvik-cmd and the real ogr2ogr, the
// checks, the track and the profile.
#include "conversion_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "conversion_batch.h"
#include "fake_kit.h"
#include "file_commands.h"
#include "gpx_check.h"
#include "planted_entries.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "point_shapefile.h"
#include "table_files.h"
#include "tarvik_system.h"
#include "temp_folder.h"

namespace {

const Text kFehler = "Fehlermeldung";
const Text kDone =
    "Konvertierung erfolgt - bitte Daten pr\xFC"
    "fen";

// Points 10 m apart eastwards at this northing, rising 1 m per point, START
// first, STOP last.
std::vector<ShapePoint> risingWalkAt(int count, double northing) {
  std::vector<ShapePoint> points = walkPoints(count);
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i].y = northing;
    points[i].z = 100 + static_cast<double>(i);
  }
  return points;
}

std::vector<ShapePoint> risingWalk(int count) { return risingWalkAt(count, 5930000); }

class ConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_.settings.MVERZEICHNIS = work_.root() + "/";
    system_.settings.MPROJDB = "/usr/share/proj/proj.db";
    system_.settings.MTRACKNAME = "Rundweg";
    system_.osCommandInterpreter = TARVIK_COMMAND_INTERPRETER;
    table_files::create(work_.path("Tarvik.dbf"), table_files::workTableFields());
  }

  // A shapefile of its own each time: ogr2ogr does not overwrite one.
  Text newSource(const std::vector<ShapePoint>& points) {
    const Text source = sources_.path("wege" + std::to_string(++sourcesMade_) + ".shp");
    EXPECT_TRUE(makePointShapefile(source, points));
    return source;
  }

  // Converts a new source made of the points. True when the conversion
  // ended the system.
  bool convert(const std::vector<ShapePoint>& points, const Text& target) {
    return convertFrom(newSource(points), target);
  }

  // Chooses source and target through the menu commands, then converts.
  // True when the conversion ended the system.
  bool convertFrom(const Text& source, const Text& target) {
    kit_.dialogAnswers = {source, target};
    FDATEIAUSWAHL(system_);
    FAUSGABE(system_);
    return convertAgain();
  }

  bool convertAgain() {
    kit_.boxes.clear();
    try {
      FUMWANDLUNG(system_);
    } catch (const ProcessEnded&) {
      return true;
    }
    return false;
  }

  Text file(const Text& name) { return platform::readWholeFile(work_.path(name)).value_or("-"); }

  void expectOneBox(const Text& message, const Text& title) {
    ASSERT_EQ(kit_.boxes.size(), 1u);
    EXPECT_EQ(kit_.boxes[0].message, message);
    EXPECT_EQ(kit_.boxes[0].title, title);
  }

  TempFolder work_, sources_, targets_;
  int sourcesMade_ = 0;
  CurrentFolder here_{work_.root()};
  FakeKit kit_;
  TarvikSystem system_{kit_};
};

TEST_F(ConversionTest, ConvertsAWalkIntoTrackAndProfile) {
  const Text target = targets_.path("rundweg.gpx");
  ASSERT_FALSE(convert(risingWalk(12), target));
  expectOneBox(kDone, "Fertigmeldung");
  EXPECT_EQ(file("Tarvik.ini"), "Rundweg###/usr/share/proj/proj.db");

  const Text gpx = file("ausgabe.gpx");
  EXPECT_EQ(platform::readWholeFile(target).value_or(""), gpx);
  // START is left out; the eleven steps of 10 m are all longer than 4 m.
  std::size_t points = 0;
  for (std::size_t at = gpx.find("<trkpt "); at != Text::npos; at = gpx.find("<trkpt ", at + 1))
    ++points;
  EXPECT_EQ(points, 11u);
  EXPECT_NE(gpx.find("<ele>101.00</ele>"), Text::npos);
  EXPECT_NE(gpx.find("<ele>111.00</ele>"), Text::npos);
  EXPECT_EQ(gpx.find("<ele>100.00</ele>"), Text::npos);

  Text profile = "lfdnr,Distanz,Hoehe,Steigung";
  for (int row = 1; row <= 11; ++row) {
    char line[40];
    std::snprintf(line, sizeof line, "\r\n%05d,%07d,%05d,0010", row, row * 10, 100 + row);
    profile += line;
  }
  EXPECT_EQ(file("hoehenprofil.csv"), profile + "\r\n");
  EXPECT_FALSE(platform::exists(work_.path("reihenfolge.ntx")));
  EXPECT_FALSE(platform::exists(work_.path("Hoehenprofil.ntx")));
  EXPECT_FALSE(system_.table.isOpen());
}

// The walk with its first and last point marked by other spellings.
std::vector<ShapePoint> marked(std::vector<ShapePoint> points, const Text& start,
                               const Text& stop) {
  points.front().startstop = start;
  points.back().startstop = stop;
  return points;
}

// Every outcome of the checks: its one message, whether the system ends,
// and whether the work table is left open for the next conversion.
TEST_F(ConversionTest, EachFailedCheckShowsOneMessage) {
  struct Case {
    const char* what;
    std::vector<ShapePoint> points;
    Text target;
    Text message;
    bool ends;
  };
  auto without = [](std::vector<ShapePoint> points, const Text& mark) {
    for (ShapePoint& p : points)
      if (p.startstop == mark) p.startstop = "";
    return points;
  };
  const Text good = "/tmp/ziel/route.gpx";
  const Case cases[] = {
      {"9 points", risingWalk(9), good,
       "Zu wenige St\xFCtzpunkte, bitte Quelldaten pr\xFC"
       "fen!",
       false},
      {"9 points, no marks", without(without(risingWalk(9), "START"), "STOP"), good,
       "Zu wenige St\xFCtzpunkte, bitte Quelldaten pr\xFC"
       "fen!",
       false},
      {"no START", without(risingWalk(10), "START"), good, "Kein Startpunkt eingetragen!", true},
      {"START only further in", marked(risingWalk(10), "XSTART", "STOP"), good,
       "Kein Startpunkt eingetragen!", true},
      {"no marks", without(without(risingWalk(10), "START"), "STOP"), good,
       "Kein Startpunkt eingetragen!", true},
      {"no STOP", without(risingWalk(10), "STOP"), good, "Kein Endpunkt eingetragen!", true},
      {"no target", risingWalk(10), "", "Keine g\xFCltige Ausgabedatei angegeben!", false},
      {"10 characters", risingWalk(10), "/t/abc.gpx", "Keine g\xFCltige Ausgabedatei angegeben!",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::writeWholeFile(work_.path("ausgabe.gpx"), "alt");
    platform::writeWholeFile(work_.path("hoehenprofil.csv"), "alt");
    system_.settings.MTRACKAUTOR = c.what;
    EXPECT_EQ(convert(c.points, c.target), c.ends);
    expectOneBox(c.message, kFehler);
    EXPECT_EQ(system_.table.isOpen(), !c.ends);
    EXPECT_EQ(file("Tarvik.ini"), "Rundweg#" + Text(c.what) + "##/usr/share/proj/proj.db");
    EXPECT_EQ(file("ausgabe.gpx"), "alt");
    EXPECT_EQ(file("hoehenprofil.csv"), "alt");
    system_.table.close();
  }
}

TEST_F(ConversionTest, ConverterFailureEndsTheSystem) {
  kit_.dialogAnswers = {""};  // source dialog cancelled
  FDATEIAUSWAHL(system_);
  EXPECT_TRUE(convertAgain());
  expectOneBox("Aufruf von OGR2OGR gescheitert - Daten, Pfad?", kFehler);
  EXPECT_EQ(file("Tarvik.ini"), "Rundweg###/usr/share/proj/proj.db");
}

TEST_F(ConversionTest, AfterAReturningCheckTheNextConversionRunsThrough) {
  ASSERT_FALSE(convert(risingWalk(12), ""));
  expectOneBox("Keine g\xFCltige Ausgabedatei angegeben!", kFehler);
  ASSERT_TRUE(system_.table.isOpen());
  kit_.dialogAnswers = {targets_.path("route.GpX")};
  FAUSGABE(system_);
  ASSERT_FALSE(convertAgain());
  expectOneBox(kDone, "Fertigmeldung");
  EXPECT_TRUE(platform::isPlainFile(targets_.path("route.GpX")));
}

TEST_F(ConversionTest, MarksCountInAnyCaseAndWithWordsAfterThem) {
  ASSERT_FALSE(convert(marked(risingWalk(12), "startpunkt", "Stopp"), targets_.path("a.gpx")));
  expectOneBox(kDone, "Fertigmeldung");
}

// Two copies of the program converting in one working folder: the second
// is told and returns, with nothing of the first one's touched; once the
// first has ended, a conversion runs through.
TEST_F(ConversionTest, SecondConversionInTheSameFolderWaitsItsTurn) {
  auto holder = std::make_unique<table_files::Holder>([this] {
    static platform::FolderLock lock;  // the other copy's, until it ends
    return lock.claim(work_.root() + "/") == platform::FolderLock::Status::Held;
  });
  ASSERT_TRUE(holder->holds());
  ASSERT_TRUE(platform::writeWholeFile(work_.path("Tarvik.csv"), "the other copy's"));
  EXPECT_FALSE(convert(risingWalk(12), targets_.path("a.gpx")));
  expectOneBox(
      "Im Arbeitsordner l\xE4uft gerade eine andere Konvertierung - bitte warten, bis "
      "sie beendet ist!",
      kFehler);
  for (const char* name : {"Tarvik.ini", "csverzeugen.bat", "ausgabe.gpx", "inputshape.shp"})
    EXPECT_FALSE(platform::exists(work_.path(name))) << name;
  EXPECT_EQ(file("Tarvik.csv"), "the other copy's");
  EXPECT_FALSE(system_.table.isOpen());

  holder->kill();  // the lock dies with its holder
  ASSERT_FALSE(convertAgain());
  expectOneBox(kDone, "Fertigmeldung");
}

// Links and FIFOs planted at every work file's name: the conversion replaces
// each by its own file, never waits on a FIFO, and leaves what the links
// lead to outside as it was.
TEST_F(ConversionTest, PlantedEntriesAreReplacedAndWhatTheyLeadToIsLeftAsItWas) {
  const Text workFiles[] = {"Tarvik.ini",       "csverzeugen.bat",  "reihenfolge.ntx",
                            "Hoehenprofil.ntx", "hoehenprofil.csv", "ausgabe.gpx"};
  const Text target = targets_.path("rundweg.gpx");
  for (const PlantedEntry& entry : plantedEntries()) {
    SCOPED_TRACE(entry.what);
    TempFolder outside;
    for (const Text& name : workFiles) {
      std::filesystem::remove(work_.path(name));
      std::filesystem::create_directory(outside.path(name));
      entry.plant(work_.path(name), outside.path(name));
    }
    const auto outsideBefore = entriesBelow(outside.root());
    ASSERT_FALSE(convert(risingWalk(12), target));
    expectOneBox(kDone, "Fertigmeldung");
    EXPECT_EQ(entriesBelow(outside.root()), outsideBefore);
    for (const Text& name : workFiles) EXPECT_FALSE(platform::isForeignEntry(name)) << name;
    EXPECT_EQ(file("Tarvik.ini"), "Rundweg###/usr/share/proj/proj.db");
    EXPECT_NE(file("csverzeugen.bat").find("ogr2ogr"), Text::npos);
    EXPECT_NE(file("hoehenprofil.csv").find("lfdnr,Distanz,Hoehe,Steigung"), Text::npos);
    EXPECT_NE(file("ausgabe.gpx").find("<trkpt "), Text::npos);
    EXPECT_EQ(platform::readWholeFile(target).value_or(""), file("ausgabe.gpx"));
  }
}

// Rows "segid,startstop,WKT" of two segments of six points 10 m apart,
// START first and STOP last; the fifth and ninth points carry these marks.
std::string twoSegments(const std::string& first, const std::string& second,
                        const std::string& fifth, const std::string& ninth) {
  std::string rows;
  for (int i = 0; i < 12; ++i) {
    const std::string mark = i == 0    ? "START"
                             : i == 4  ? fifth
                             : i == 8  ? ninth
                             : i == 11 ? "STOP"
                                       : "";
    rows += (i < 6 ? first : second) + ",\"" + mark + "\",POINT Z (" +
            std::to_string(560000 + 10 * i) + " 5930000 " + std::to_string(100 + i) + ")\n";
  }
  return rows;
}

// What a conversion leaves: the track, its copy, the profile, and each
// record's walk fields.
struct Outcome {
  Text track, target, profile;
  std::vector<Text> walkFields;
};

void expectSame(const Outcome& actual, const Outcome& expected) {
  EXPECT_EQ(actual.track, expected.track);
  EXPECT_EQ(actual.target, expected.target);
  EXPECT_EQ(actual.profile, expected.profile);
  EXPECT_EQ(actual.walkFields, expected.walkFields);
}

class LineBreakConversionTest : public ConversionTest {
 protected:
  Outcome convertRows(const std::string& rows, const std::string& segidType) {
    const Text source = sources_.path("wege" + std::to_string(++sourcesMade_) + ".shp");
    const Text target = targets_.path("wege" + std::to_string(sourcesMade_) + ".gpx");
    EXPECT_TRUE(makeWktShapefile(source, rows, "POINTZ", segidType));
    kit_.dialogAnswers = {source, target};
    FDATEIAUSWAHL(system_);
    FAUSGABE(system_);
    EXPECT_FALSE(convertAgain());
    expectOneBox(kDone, "Fertigmeldung");
    Outcome outcome{file("ausgabe.gpx"),
                    platform::readWholeFile(target).value_or("-"),
                    file("hoehenprofil.csv"),
                    {}};
    system_.table.open("Tarvik");
    for (system_.table.goTop(); !system_.table.eof(); system_.table.skip())
      outcome.walkFields.push_back(system_.table.text("ANZAHL") + system_.table.text("LFDNR") +
                                   system_.table.text("DISTANZ"));
    system_.table.close();
    return outcome;
  }
};

// Marks typed with line breaks in them: the converter writes them in double
// quotes with the line breaks inside, and every point stays one point of
// its own segment, as with blanks in their place.
TEST_F(LineBreakConversionTest, LineBreaksInsideMarksKeepEveryPoint) {
  const Outcome withBlanks =
      convertRows(twoSegments("1", "2", "Bank 600000,5500000", "Aussicht  ,,,7,8"), "Integer");
  const Outcome withLineBreaks =
      convertRows(twoSegments("1", "2", "Bank\n600000,5500000", "Aussicht\r\n,,,7,8"), "Integer");
  EXPECT_EQ(withLineBreaks.walkFields.size(), 12u);
  expectSame(withLineBreaks, withBlanks);
  EXPECT_NE(file("Tarvik.csv").find("\"Bank\n600000,5500000\""), Text::npos);
}

// Text segment numbers with a comma inside: each stays one value, and the
// walk goes from the first segment into the second.
TEST_F(LineBreakConversionTest, TextSegmentNumbersWithACommaStayOneValue) {
  std::vector<dbf::Field> fields = table_files::workTableFields();
  fields[0] = {"SEGID", 'C', 10, 0};
  table_files::create(work_.path("Tarvik.dbf"), fields);
  const Outcome numbered = convertRows(twoSegments("1", "2", "", ""), "Integer");
  table_files::create(work_.path("Tarvik.dbf"), fields);
  const Outcome named = convertRows(twoSegments("\"Ost, 1\"", "\"Ost, 2\"", "", ""), "String");
  EXPECT_EQ(named.walkFields.size(), 12u);
  expectSame(named, numbered);
  system_.table.open("Tarvik");
  system_.table.goTo(12);
  EXPECT_EQ(system_.table.text("SEGID"), "Ost, 2    ");
  EXPECT_EQ(system_.table.number("X"), 560110);
}

const Text kInMetres =
    " Bitte ein Shapefile in einem projizierten Koordinatensystem mit Metern w\xE4hlen, z. B. UTM.";

// A source in degrees, in feet, or in a projection that stretches its
// distances is refused before the batch runs: the system stays, and every
// file of the conversion before is left as it was. A source in metres then
// converts in the same system. Each is the same route at 48.7° N.
TEST_F(ConversionTest, SourceInDegreesFeetOrAStretchingProjectionIsRefusedAndTheLastRunStays) {
  ASSERT_FALSE(convert(risingWalkAt(12, kNorthingAt48_7), targets_.path("erster.gpx")));
  expectOneBox(kDone, "Fertigmeldung");
  const Text workFiles[] = {"Tarvik.dbf", "ausgabe.gpx",    "hoehenprofil.csv",
                            "Tarvik.csv", "inputshape.prj", "csverzeugen.bat"};
  std::map<Text, Text> before;
  for (const Text& name : workFiles) before[name] = file(name);
  const auto stretched = [](const char* percent) {
    return "Das Koordinatensystem des Shapefiles verzerrt Entfernungen am Ort der Punkte um etwa " +
           Text(percent) + " % (z. B. Mercator)." + kInMetres;
  };
  struct Case {
    std::string srs;
    Text name;
    Text prj;  // the name ogr2ogr's .prj is given
    Text message;
  };
  const Case cases[] = {
      {"EPSG:4326", "grad", "grad.prj",
       "Das Shapefile hat geographische Koordinaten (Grad)." + kInMetres},
      {"EPSG:2263", "fuss", "fuss.PRJ",
       "Das Koordinatensystem des Shapefiles misst nicht in Metern." + kInMetres},
      {"EPSG:3857", "web", "web.prj", stretched("52")},       // Web Mercator
      {"EPSG:3395", "welt", "welt.Prj", stretched("51")},     // World Mercator
      {"EPSG:32662", "platt", "platt.prj", stretched("52")},  // Plate Carrée
  };
  const Text walk = newSource(risingWalkAt(12, kNorthingAt48_7));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.srs);
    const Text source = sources_.path(c.name + ".shp");
    ASSERT_TRUE(copyShapefile(walk, source, {"-t_srs", c.srs}));
    std::filesystem::rename(sources_.path(c.name + ".prj"), sources_.path(c.prj));
    const Text target = targets_.path(c.name + ".gpx");
    system_.settings.MTRACKAUTOR = c.srs;
    EXPECT_FALSE(convertFrom(source, target));
    expectOneBox(c.message, kFehler);
    EXPECT_EQ(file("Tarvik.ini"), "Rundweg#" + c.srs + "##/usr/share/proj/proj.db");
    for (const Text& name : workFiles) EXPECT_EQ(file(name), before[name]) << name;
    EXPECT_FALSE(platform::exists(target));
    EXPECT_FALSE(system_.table.isOpen());
  }
  const Text target = targets_.path("dritter.gpx");
  ASSERT_FALSE(convert(risingWalk(12), target));
  expectOneBox(kDone, "Fertigmeldung");
  EXPECT_EQ(platform::readWholeFile(target).value_or(""), file("ausgabe.gpx"));
}

// The cumulative distance of the profile's last row.
int lastProfileDistance(const Text& profile) {
  const std::size_t row = profile.rfind("\r\n", profile.size() - 3);
  return row == Text::npos ? -1 : std::atoi(profile.c_str() + profile.find(',', row) + 1);
}

// Systems made for their region, and Mercator near the equator, stretch the
// route too little to be refused: each converts, and its profile measures
// the 110 m of the route to within the rounding of x and y to whole metres.
// The rule is the scale, not the projection.
TEST_F(ConversionTest, SourcesThatHardlyStretchConvert) {
  struct Case {
    std::string srs;
    double northing;
  };
  const Case cases[] = {
      {"EPSG:3035", kNorthingAt48_7},  {"EPSG:31467", kNorthingAt48_7},
      {"EPSG:2056", kNorthingAt48_7},  {"EPSG:28992", kNorthingAt48_7},
      {"EPSG:25832", kNorthingAt48_7}, {"EPSG:3857", kNorthingAt4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.srs);
    const Text source = sources_.path("quelle" + std::to_string(++sourcesMade_) + ".shp");
    ASSERT_TRUE(copyShapefile(newSource(risingWalkAt(12, c.northing)), source, {"-t_srs", c.srs}));
    const Text target = targets_.path("ziel" + std::to_string(sourcesMade_) + ".gpx");
    ASSERT_FALSE(convertFrom(source, target));
    expectOneBox(kDone, "Fertigmeldung");
    EXPECT_TRUE(platform::isPlainFile(target));
    EXPECT_NEAR(lastProfileDistance(file("hoehenprofil.csv")), 110, 3) << file("hoehenprofil.csv");
  }
}

// Without a .prj, or with one that is not WKT, the source is not refused:
// the converter decides as before. It cannot place points without a
// coordinate system, but reads ESRI's old text form.
TEST_F(ConversionTest, SourceWithoutAWktPrjRunsAsBefore) {
  const Text target = targets_.path("ziel.gpx");
  const Text without = newSource(risingWalk(12));
  std::filesystem::remove(batch_text::sourceBase(without) + ".prj");
  EXPECT_TRUE(convertFrom(without, target));
  expectOneBox("Aufruf von OGR2OGR gescheitert - Daten, Pfad?", kFehler);

  const Text oldForm = newSource(risingWalk(12));
  ASSERT_TRUE(platform::writeWholeFile(batch_text::sourceBase(oldForm) + ".prj",
                                       "Projection    UTM\nZone          32\nDatum         "
                                       "ETRS89\nUnits         METERS\n"));
  EXPECT_FALSE(convertFrom(oldForm, target));
  expectOneBox(kDone, "Fertigmeldung");
}

// Real routes through the whole conversion: what the track, the profile
// and the work table hold afterwards.
class RouteConversionTest : public ConversionTest {
 protected:
  struct Result {
    Text box;
    std::vector<GpxPoint> track;
    int profileLength = -1;
    std::int64_t records = 0;
  };

  Result convertShapefile(const Text& source) {
    const Text target = targets_.path("ziel" + std::to_string(++sourcesMade_) + ".gpx");
    platform::writeWholeFile(work_.path("hoehenprofil.csv"), "alt");
    EXPECT_FALSE(convertFrom(source, target));
    Result result;
    if (kit_.boxes.size() == 1) result.box = kit_.boxes[0].message;
    const Text gpx = file("ausgabe.gpx");
    result.track = trackPoints(gpx);
    result.profileLength = lastProfileDistance(file("hoehenprofil.csv"));
    system_.table.open("Tarvik");
    result.records = system_.table.recordCount();
    system_.table.close();
    EXPECT_EQ(platform::readWholeFile(target).value_or(""), result.box == kDone ? gpx : "");
    EXPECT_EQ(gpxSchemaErrors(work_.path("ausgabe.gpx")), "");
    return result;
  }

  // The route in degrees, saved in `srs`, converted.
  Result convertIn(const std::vector<ShapePoint>& lonLat, const std::string& srs) {
    const Text source = sources_.path("route" + std::to_string(++sourcesMade_) + ".shp");
    EXPECT_TRUE(makeShapefileIn(source, lonLat, srs));
    return convertShapefile(source);
  }
};

// x is 0 on a meridian in many metre systems: California Albers at -120°,
// CONUS Albers at -96°, Australian Albers at 132°, Web Mercator at 0°. A
// route at negative x converts as the same route in UTM: every point kept,
// the same track points, and the length to within the system's scale.
TEST_F(RouteConversionTest, RoutesAtNegativeXConvertAsInUtm) {
  struct Case {
    const char* what;
    std::vector<ShapePoint> route;
    std::string srs, utm;
    double tolerance;  // of the length, relative
  };
  const Case cases[] = {
      {"a loop across -120 deg in California Albers", loopAround(-120.005, 38.9, 840, 400, 2),
       "EPSG:3310", "EPSG:32610", 0.01},
      {"across -96 deg in CONUS Albers", lineEast(-96.01, 44.5, 200, 10), "EPSG:5070", "EPSG:32614",
       0.01},
      {"Perth in Australian Albers, x and y below 0", lineEast(115.85, -31.95, 400, 10),
       "EPSG:3577", "EPSG:32750", 0.01},
      {"Costa Rica in Web Mercator", lineEast(-84.09, 9.93, 400, 10), "EPSG:3857", "EPSG:32616",
       0.02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result inUtm = convertIn(c.route, c.utm);
    const Result result = convertIn(c.route, c.srs);
    EXPECT_EQ(result.box, kDone);
    EXPECT_EQ(result.records, static_cast<std::int64_t>(c.route.size()));
    EXPECT_EQ(result.track.size(), inUtm.track.size());
    EXPECT_GE(result.track.size(), c.route.size() - 1);
    EXPECT_NEAR(result.profileLength, inUtm.profileLength, c.tolerance * inUtm.profileLength);
    ASSERT_EQ(result.track.size(), inUtm.track.size());
    for (std::size_t i = 0; i < result.track.size(); ++i) {
      EXPECT_NEAR(result.track[i].lat, inUtm.track[i].lat, 2e-5) << i;
      EXPECT_NEAR(result.track[i].lon, inUtm.track[i].lon, 2e-5) << i;
    }
  }
}

// A point without a position is no record, nor is the converter's header:
// 399 of 400 records, the first of them the START point.
TEST_F(RouteConversionTest, APointWithoutPositionIsNoRecord) {
  const std::string rows = eastwardRows(
      400, [](int) { return ""; }, 200);
  const Text source = sources_.path("ohne.shp");
  ASSERT_TRUE(makeWktShapefile(source, rows, "POINTZ"));
  const Result result = convertShapefile(source);
  EXPECT_EQ(result.box, kDone);
  EXPECT_EQ(result.records, 399);
  EXPECT_EQ(kit_.control(kMainWindow, "LABEL_5").caption, "399");
  system_.table.open("Tarvik");
  system_.table.goTo(1);
  EXPECT_EQ(system_.table.text("STARTSTOP"), "START     ");
}

// Near the prime meridian and the equator the converter writes longitude
// and latitude in exponent notation; every track point still lies on the
// route, in its order.
TEST_F(RouteConversionTest, TrackPointsNearLongitudeOrLatitude0LieOnTheRoute) {
  struct Case {
    const char* what;
    std::vector<ShapePoint> route;
    std::string srs;
  };
  const Case cases[] = {
      {"Greenwich Park in British National Grid", lineEast(-0.01, 51.4769, 200, 10), "EPSG:27700"},
      {"across the equator in UTM 37N", lineNorth(39.0, -0.005, 200, 10), "EPSG:32637"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result result = convertIn(c.route, c.srs);
    EXPECT_EQ(result.box, kDone);
    ASSERT_EQ(result.track.size(), c.route.size() - 1);
    for (std::size_t i = 0; i < result.track.size(); ++i) {
      const ShapePoint& p = c.route[i + 1];
      EXPECT_NEAR(result.track[i].lon, p.x, 2e-5) << i;
      EXPECT_NEAR(result.track[i].lat, p.y, 2e-5) << i;
    }
  }
  EXPECT_NE(file("Tarvik.csv").find("e-0"), Text::npos) << "no value in exponent notation";
}

// Points closer together than the minimum spacing: each track point lies
// farther than it from the one before, so every second point of a route
// 3 m apart is kept at the spacing of 4.
TEST_F(RouteConversionTest, DenseRouteKeepsEverySecondPointAtTheSpacing) {
  const Result result = convertShapefile(newSource(eastwardPoints(200, 3)));
  EXPECT_EQ(result.box, kDone);
  EXPECT_EQ(result.track.size(), 99u);
  for (std::size_t i = 1; i < result.track.size(); ++i)
    EXPECT_GT(result.track[i].lon, result.track[i - 1].lon) << i;
  EXPECT_NEAR(lastProfileDistance(file("hoehenprofil.csv")), 597, 1);
}

const Text kTooFewTrackPoints =
    "Der Track enth\xE4lt weniger als zwei Punkte, bitte Quelldaten pr\xFC"
    "fen! Liegt der STOP-Punkt neben dem START-Punkt, bitte ihm eine eigene Segmentnummer geben.";

// A round trail whose STOP lies 2 m from its START in the same segment: the
// walk's first step ends it, and no track is no success. The target and
// the profile are not written; the walk's own files stay. With STOP in a
// segment of its own the trail converts.
TEST_F(RouteConversionTest, RoundTrailWithStopBesideStartIsRefused) {
  const Result refused = convertIn(roundTrailWithStopBesideStart(1), "EPSG:25832");
  EXPECT_EQ(refused.box, kTooFewTrackPoints);
  EXPECT_EQ(kit_.boxes[0].title, kFehler);
  EXPECT_TRUE(refused.track.empty());
  EXPECT_NE(file("ausgabe.gpx").find("<trkseg>"), Text::npos);
  EXPECT_EQ(file("hoehenprofil.csv"), "alt");
  EXPECT_FALSE(system_.table.isOpen());
  system_.table.open("Tarvik");
  system_.table.goTo(60);
  EXPECT_EQ(system_.table.number("ANZAHL"), 1);  // the walk's marks stay
  system_.table.close();

  const Result converted = convertIn(roundTrailWithStopBesideStart(2), "EPSG:25832");
  EXPECT_EQ(converted.box, kDone);
  EXPECT_EQ(converted.track.size(), 59u);
  EXPECT_NE(file("hoehenprofil.csv"), "alt");
}

// Marks holding double quotes, with a comma or a line break: the converter
// doubles the quotes, and every point stays a record.
TEST_F(RouteConversionTest, MarksWithQuotesKeepEveryPoint) {
  const std::string rows = eastwardRows(400, marksWithQuotes);
  const Text source = sources_.path("marken.shp");
  ASSERT_TRUE(makeWktShapefile(source, rows, "POINTZ"));
  const Result result = convertShapefile(source);
  EXPECT_EQ(result.box, kDone);
  EXPECT_EQ(result.records, 400);
  EXPECT_EQ(result.track.size(), 399u);
  EXPECT_NE(file("Tarvik.csv").find("\"H\xC3\xBCtte \"\"Alpenblick\"\", zu\""), Text::npos);
  system_.table.open("Tarvik");
  system_.table.goTo(4);
  EXPECT_EQ(system_.table.text("STARTSTOP"), "H\xC3\xBCtte \"Al");
  system_.table.goTo(6);
  EXPECT_EQ(system_.table.text("STARTSTOP"), "Quelle \"B\xC3");
  EXPECT_EQ(system_.table.number("X"), 560050);
}

TEST(FolderLock, OneHolderAtATimeAlsoWithinOneProcess) {
  TempFolder folder;
  platform::FolderLock second;
  {
    platform::FolderLock first;
    EXPECT_EQ(first.claim(folder.root()), platform::FolderLock::Status::Held);
    EXPECT_EQ(second.claim(folder.root() + "/"), platform::FolderLock::Status::HeldByOther);
    EXPECT_EQ(second.claim(folder.path("missing")), platform::FolderLock::Status::Failed);
  }
  EXPECT_EQ(second.claim(folder.root()), platform::FolderLock::Status::Held);
}

TEST(TargetPath, LengthAndEndingDecide) {
  struct Case {
    Text path;
    bool valid;
  };
  const Case cases[] = {
      {"C:\\abc.gpx", false},          {"C:\\abcd.gpx", true},
      {"D:\\Tracks\\route.GpX", true}, {"D:\\Tracks\\route.gpx.bak", false},
      {"D:\\Tracks\\route", false},    {"", false},
      {"/home/a/b.GPX", true},         {"/home/a/.gpx", true},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidTargetPath(c.path), c.valid) << c.path;
}

}  // namespace
