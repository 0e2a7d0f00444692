// The coordinate system of a source as PROJ reads it: the WKT texts that
// GDAL itself writes (the .prj of a shapefile made by ogr2ogr, and WKT 1
// and WKT 2 from gdalsrsinfo), compound and bound systems in WKT 2, the
// scale of real routes in each system, the proj.db the settings name, and
// the .prj found beside a source shapefile.
#include "source_crs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "child_process.h"
#include "platform/files.h"
#include "point_shapefile.h"
#include "temp_folder.h"

namespace {

using source_crs::Kind;

const Text kProjDb = "/usr/share/proj/proj.db";

Kind kindOf(const Text& wkt) { return source_crs::ofWkt(wkt, std::nullopt, kProjDb).kind; }

// The .prj that ogr2ogr writes for the points of a shapefile in the folder
// when it saves them under that name in that coordinate system.
Text prjWrittenByOgr2ogr(const TempFolder& folder, const Text& name,
                         const std::string& definition) {
  EXPECT_TRUE(
      copyShapefile(folder.path("punkte.shp"), folder.path(name + ".shp"), {"-a_srs", definition}));
  return platform::readWholeFile(folder.path(name + ".prj")).value_or("");
}

// The WKT that gdalsrsinfo gives for that coordinate system in that form.
Text wktOfGdalsrsinfo(const std::string& form, const std::string& definition) {
  ChildProcess gdalsrsinfo({"/usr/bin/gdalsrsinfo", "--single-line", "-o", form, definition});
  gdalsrsinfo.closeInput();
  return gdalsrsinfo.readLine();
}

// Every code in every form GDAL writes it: ESRI's WKT 1 of a shapefile,
// OGC's WKT 1 with its AUTHORITY and AXIS elements, WKT 2 of 2015 (GEODCRS)
// and of 2019 (GEOGCRS, BOUNDCRS for a system given with towgs84).
TEST(SourceCrs, ReadsWhatGdalWritesForEachSystem) {
  const std::string gaussKruegerToWgs84 =
      "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel "
      "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7 +units=m +no_defs";
  const std::string longIslandFeetToWgs84 =
      "+proj=lcc +lat_1=41.03 +lat_2=40.66 +lat_0=40.16 +lon_0=-74 +x_0=300000 +y_0=0 "
      "+ellps=GRS80 +towgs84=1,2,3,0,0,0,0 +units=us-ft +no_defs";
  struct Case {
    std::string definition;
    Kind kind;
  };
  const Case cases[] = {
      {"EPSG:4326", Kind::Geographic},
      {"EPSG:4258", Kind::Geographic},
      {"EPSG:4269", Kind::Geographic},
      {"EPSG:4326+5773", Kind::Geographic},  // with EGM96 heights in metres
      {"EPSG:25832", Kind::ProjectedInMetres},
      {"EPSG:32633", Kind::ProjectedInMetres},
      {"EPSG:31467", Kind::ProjectedInMetres},  // Gauss-Krüger zone 3
      {"EPSG:3035", Kind::ProjectedInMetres},   // LAEA Europe
      {"EPSG:27700", Kind::ProjectedInMetres},
      {"EPSG:3857", Kind::ProjectedInMetres},   // Web Mercator
      {"EPSG:3395", Kind::ProjectedInMetres},   // World Mercator
      {"EPSG:32662", Kind::ProjectedInMetres},  // Plate Carrée
      {"EPSG:5555", Kind::ProjectedInMetres},   // UTM 32N with DHHN92 heights
      {gaussKruegerToWgs84, Kind::ProjectedInMetres},
      {"EPSG:2263", Kind::ProjectedInOtherUnit},  // US survey feet
      {"EPSG:2227", Kind::ProjectedInOtherUnit},
      {"EPSG:2263+6360", Kind::ProjectedInOtherUnit},  // with NAVD88 heights in feet
      {longIslandFeetToWgs84, Kind::ProjectedInOtherUnit},
  };
  const TempFolder folder;
  ASSERT_TRUE(makePointShapefile(folder.path("punkte.shp"), walkPoints(2)));
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    const Text prj = prjWrittenByOgr2ogr(folder, "benannt" + std::to_string(++made), c.definition);
    EXPECT_EQ(kindOf(prj), c.kind) << prj;
    for (const char* form : {"wkt1", "wkt2_2015", "wkt2_2019"}) {
      const Text wkt = wktOfGdalsrsinfo(form, c.definition);
      EXPECT_EQ(kindOf(wkt), c.kind) << form << ": " << wkt;
    }
  }
}

// Which part of a compound or bound system counts, and which unit: the
// projected system's own axes, never its parameters' or its base's.
TEST(SourceCrs, JudgesThePartAndTheUnitThatCount) {
  const Text utmMetre =
      "PROJCRS[\"ETRS89 / UTM zone 32N\",BASEGEOGCRS[\"ETRS89\",DATUM[\"ETRS89\",ELLIPSOID[\"GRS "
      "1980\",6378137,298.257222101,LENGTHUNIT[\"metre\",1]]],ANGLEUNIT[\"degree\",0."
      "0174532925199433]],CONVERSION[\"UTM zone 32N\",METHOD[\"Transverse Mercator\"],"
      "PARAMETER[\"Latitude of natural origin\",0,ANGLEUNIT[\"degree\",0.0174532925199433]],"
      "PARAMETER[\"Longitude of natural origin\",9,ANGLEUNIT[\"degree\",0.0174532925199433]],"
      "PARAMETER[\"Scale factor at natural origin\",0.9996,SCALEUNIT[\"unity\",1]],"
      "PARAMETER[\"False easting\",500000,LENGTHUNIT[\"foot\",0.3048]],"
      "PARAMETER[\"False northing\",0,LENGTHUNIT[\"metre\",1]]],CS[Cartesian,2],"
      "AXIS[\"easting\",east],AXIS[\"northing\",north],LENGTHUNIT[\"metre\",1]]";
  const auto withAxes = [&](const Text& axes) {
    return utmMetre.substr(0, utmMetre.find("AXIS[")) + axes + "]";
  };
  const Text feetAxes = withAxes(
      "AXIS[\"easting\",east,LENGTHUNIT[\"US survey foot\",0.304800609601219]],"
      "AXIS[\"northing\",north,LENGTHUNIT[\"US survey foot\",0.304800609601219]]");
  const Text heights =
      "VERTCRS[\"DHHN92 height\",VDATUM[\"DHHN92\"],CS[vertical,1],AXIS[\"up\",up],"
      "LENGTHUNIT[\"metre\",1]]";
  const Text geographic =
      "GEOGCRS[\"WGS 84\",DATUM[\"WGS 84\",ELLIPSOID[\"WGS 84\",6378137,298.257223563]],CS["
      "ellipsoidal,2],AXIS[\"latitude\",north],AXIS[\"longitude\",east],ANGLEUNIT[\"degree\","
      "0.0174532925199433]]";
  const Text toWgs84 =
      "ABRIDGEDTRANSFORMATION[\"t\",METHOD[\"Geocentric translations\"],"
      "PARAMETER[\"X-axis translation\",1,LENGTHUNIT[\"metre\",1]],"
      "PARAMETER[\"Y-axis translation\",2,LENGTHUNIT[\"metre\",1]],"
      "PARAMETER[\"Z-axis translation\",3,LENGTHUNIT[\"metre\",1]]]";
  const auto bound = [&](const Text& source) {
    return "BOUNDCRS[SOURCECRS[" + source + "],TARGETCRS[" + geographic + "]," + toWgs84 + "]";
  };
  struct Case {
    const char* what;
    Text wkt;
    Kind kind;
  };
  const Case cases[] = {
      {"metres, a parameter in feet", utmMetre, Kind::ProjectedInMetres},
      {"feet on both axes", feetAxes, Kind::ProjectedInOtherUnit},
      {"feet on one axis",
       withAxes("AXIS[\"easting\",east,LENGTHUNIT[\"metre\",1]],"
                "AXIS[\"northing\",north,LENGTHUNIT[\"foot\",0.3048]]"),
       Kind::ProjectedInOtherUnit},
      {"kilometres",
       withAxes("AXIS[\"easting\",east],AXIS[\"northing\",north],"
                "LENGTHUNIT[\"kilometre\",1000]"),
       Kind::ProjectedInOtherUnit},
      {"named foot, factor 1",
       withAxes("AXIS[\"easting\",east],AXIS[\"northing\",north],LENGTHUNIT[\"foot\",1]"),
       Kind::ProjectedInMetres},
      {"compound in metres", "COMPOUNDCRS[\"UTM + height\"," + utmMetre + "," + heights + "]",
       Kind::ProjectedInMetres},
      {"compound in feet, heights in metres",
       "COMPOUNDCRS[\"ft + height\"," + feetAxes + "," + heights + "]", Kind::ProjectedInOtherUnit},
      {"compound geographic",
       "COMPOUNDCRS[\"lat lon + height\"," + geographic + "," + heights + "]", Kind::Geographic},
      {"bound in feet", bound(feetAxes), Kind::ProjectedInOtherUnit},
      {"bound geographic", bound(geographic), Kind::Geographic},
      {"bound around a compound in metres",
       bound("COMPOUNDCRS[\"c\"," + utmMetre + "," + heights + "]"), Kind::ProjectedInMetres},
  };
  for (const Case& c : cases) EXPECT_EQ(kindOf(c.wkt), c.kind) << c.what;
}

TEST(SourceCrs, WhatPROJCannotReadOrIsOfAnotherKindIsUnknown) {
  Text deep;  // deeper than the stack would hold, were it read level by level
  for (int i = 0; i < 1000000; ++i) deep += "COMPD_CS[";
  struct Case {
    const char* what;
    Text wkt;
  };
  const Case cases[] = {
      {"empty", ""},
      {"a word", "Meter"},
      {"a PROJ string", "+proj=utm +zone=32 +ellps=GRS80 +units=m +no_defs +type=crs"},
      {"a code", "EPSG:25832"},
      {"ESRI's old text form", "Projection    UTM\nZone          32\nUnits         METERS\n"},
      {"cut short",
       "PROJCS[\"ETRS_1989_UTM_Zone_32N\",GEOGCS[\"GCS_ETRS_1989\",UNIT[\"Meter\",1.0]"},
      {"vertical alone", "VERTCS[\"DHHN92\",VDATUM[\"DHHN92\"],UNIT[\"Meter\",1.0]]"},
      {"geocentric",
       "GEOCCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
       "PRIMEM[\"Greenwich\",0],UNIT[\"metre\",1]]"},
      {"engineering",
       "ENGCRS[\"Site\",EDATUM[\"d\"],CS[Cartesian,2],AXIS[\"x\",east],"
       "AXIS[\"y\",north],LENGTHUNIT[\"metre\",1]]"},
      {"nested a million times", deep},
  };
  for (const Case& c : cases) EXPECT_EQ(kindOf(c.wkt), Kind::Unknown) << c.what;
}

// A route of 12 points at 48.7° N, and near the equator, first made in UTM
// and then saved by ogr2ogr in each system: the scale of the projection on
// the source, as PROJ gives it at the corners and the centre of the extent
// in the .shp's header. Mercator and Plate Carrée stretch by about
// 1/cos(latitude); Web Mercator, not conformal on the ellipsoid, by 0.7 %
// more along the meridian; the systems made for their region hardly at all.
TEST(SourceCrs, TheScaleOfEachSystemOnTheSource) {
  struct Case {
    std::string srs;
    double northing;
    double least, most;  // the departure of the scale from 1
  };
  const Case cases[] = {
      {"EPSG:3857", kNorthingAt48_7, 0.51, 0.52},       // Web Mercator
      {"EPSG:3395", kNorthingAt48_7, 0.51, 0.52},       // World Mercator
      {"EPSG:32662", kNorthingAt48_7, 0.51, 0.52},      // Plate Carrée
      {"EPSG:3857", kNorthingAt4, 0.009, 0.01},         // near the equator
      {"EPSG:25832", kNorthingAt48_7, 0.0003, 0.0004},  // 0.9996 at the central meridian
      {"EPSG:3035", kNorthingAt48_7, 0, 0.002},         // LAEA Europe
      {"EPSG:31467", kNorthingAt48_7, 0, 0.0001},       // Gauss-Krüger zone 3
      {"EPSG:2056", kNorthingAt48_7, 0, 0.001},         // Swiss LV95
      {"EPSG:28992", kNorthingAt48_7, 0, 0.002},        // Dutch RD New
  };
  const TempFolder folder;
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.srs + " at " + std::to_string(c.northing));
    const Text utm = folder.path("utm" + std::to_string(++made) + ".shp");
    const Text source = folder.path("quelle" + std::to_string(made) + ".shp");
    ASSERT_TRUE(makePointShapefile(utm, walkPointsAt(12, c.northing)));
    ASSERT_TRUE(copyShapefile(utm, source, {"-t_srs", c.srs}));
    const source_crs::Judgement judgement = source_crs::ofSource(source, kProjDb);
    EXPECT_EQ(judgement.kind, Kind::ProjectedInMetres);
    ASSERT_TRUE(judgement.scaleDeparture);
    EXPECT_GE(*judgement.scaleDeparture, c.least);
    EXPECT_LE(*judgement.scaleDeparture, c.most);
  }
}

// The largest departure counts, wherever it lies; places where PROJ gives
// no scale are left out, and with none left there is no departure.
TEST(SourceCrs, TheLargestScaleAtTheCornersAndTheCentre) {
  const Text mercator = wktOfGdalsrsinfo("wkt_esri", "EPSG:3395");
  const Text utm = wktOfGdalsrsinfo("wkt_esri", "EPSG:25832");
  const double at20North = 2258423.6;  // y of World Mercator at 20° N
  struct Case {
    const char* what;
    Text wkt;
    std::optional<ShapeExtent> extent;
    std::optional<double> departure;  // to within 0.001
  };
  const Case cases[] = {
      {"the equator to 20° N: a corner's, not the centre's 1.5 %", mercator,
       ShapeExtent{1e6, 0, 1.1e6, at20North}, 1 / std::cos(20 * M_PI / 180) - 1},
      {"one place", mercator, ShapeExtent{0, at20North, 0, at20North},
       1 / std::cos(20 * M_PI / 180) - 1},
      {"no extent", mercator, std::nullopt, std::nullopt},
      {"corners far outside UTM's reach", utm, ShapeExtent{1e15, 1e15, 2e15, 2e15}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const source_crs::Judgement judgement = source_crs::ofWkt(c.wkt, c.extent, kProjDb);
    EXPECT_EQ(judgement.kind, Kind::ProjectedInMetres);
    ASSERT_EQ(judgement.scaleDeparture.has_value(), c.departure.has_value());
    if (c.departure) {
      EXPECT_NEAR(*judgement.scaleDeparture, *c.departure, 0.001);
    }
  }
}

// PROJ reads with the proj.db the settings name, or its own where they
// name no file; a named file that is no database of PROJ's gives nothing.
TEST(SourceCrs, ReadsWithTheProjDbTheSettingsName) {
  const TempFolder folder;
  ASSERT_TRUE(platform::writeWholeFile(folder.path("proj.db"), "keine Datenbank"));
  const Text esri = wktOfGdalsrsinfo("wkt_esri", "EPSG:3857");
  const ShapeExtent stuttgart{1.09e6, 6.22e6, 1.09e6, 6.22e6};
  for (const Text& projDb : {kProjDb, Text(" "), folder.path("fehlt.db")}) {
    SCOPED_TRACE(projDb);
    const source_crs::Judgement judgement = source_crs::ofWkt(esri, stuttgart, projDb);
    EXPECT_EQ(judgement.kind, Kind::ProjectedInMetres);
    EXPECT_GT(judgement.scaleDeparture.value_or(0), 0.5);
  }
  EXPECT_EQ(source_crs::ofWkt(esri, stuttgart, folder.path("proj.db")).kind, Kind::Unknown);
}

// The .prj and the .shp counted are those the batch's copy takes along:
// the source's name up to its last ".", letters exactly as they are, then
// the extension in any case.
TEST(SourceCrs, TheFilesBesideTheSourceAsTheCopyFindsThem) {
  const Text degrees =
      "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
      "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
  struct Case {
    const char* what;
    Text source;              // in the folder
    std::vector<Text> files;  // beside it, holding the WKT in degrees
    Kind kind;
  };
  const Case cases[] = {
      {".prj", "weg.shp", {"weg.prj"}, Kind::Geographic},
      {".PRJ", "weg.shp", {"weg.PRJ"}, Kind::Geographic},
      {".Prj beside .SHP", "weg.SHP", {"weg.Prj"}, Kind::Geographic},
      {"a dot in the name", "weg.alt.shp", {"weg.alt.prj"}, Kind::Geographic},
      {"none", "weg.shp", {"weg.dbf"}, Kind::Unknown},
      {"name in other letters", "weg.shp", {"Weg.prj", "WEG.prj"}, Kind::Unknown},
      {"longer name", "weg.shp", {"weg.shp.prj", "wege.prj", "weg.prjx"}, Kind::Unknown},
      {"shorter name", "wege.shp", {"weg.prj"}, Kind::Unknown},
      {"a hidden source's", ".weg.shp", {".weg.prj"}, Kind::Unknown},
      {"source without a dot", "weg", {"weg.prj"}, Kind::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    for (const Text& name : c.files)
      ASSERT_TRUE(platform::writeWholeFile(folder.path(name), degrees));
    EXPECT_EQ(source_crs::ofSource(folder.path(c.source), kProjDb).kind, c.kind);
  }

  // The extent comes from the .shp named as the .prj is found.
  const TempFolder folder;
  ASSERT_TRUE(makePointShapefile(folder.path("utm.shp"), walkPointsAt(12, kNorthingAt48_7)));
  ASSERT_TRUE(
      copyShapefile(folder.path("utm.shp"), folder.path("web.shp"), {"-t_srs", "EPSG:3857"}));
  std::filesystem::rename(folder.path("web.shp"), folder.path("web.SHP"));
  EXPECT_GT(source_crs::ofSource(folder.path("web.shp"), kProjDb).scaleDeparture.value_or(0), 0.5);
  std::filesystem::rename(folder.path("web.SHP"), folder.path("Web.shp"));
  EXPECT_EQ(source_crs::ofSource(folder.path("web.shp"), kProjDb).scaleDeparture, std::nullopt);
}

// A folder of that name is no file; a link to a file is read through, as
// the copy does; without a folder the name lies in the current folder.
TEST(SourceCrs, ThePrjIsAFileReadThroughLinks) {
  const TempFolder folder, elsewhere;
  ASSERT_TRUE(makePointShapefile(elsewhere.path("punkte.shp"), walkPoints(2)));
  const Text feet = prjWrittenByOgr2ogr(elsewhere, "fuss", "EPSG:2263");
  ASSERT_TRUE(platform::writeWholeFile(elsewhere.path("fuss.txt"), feet));
  std::filesystem::create_directory(folder.path("ordner.prj"));
  std::filesystem::create_symlink(elsewhere.path("fuss.txt"), folder.path("link.prj"));
  EXPECT_EQ(source_crs::ofSource(folder.path("ordner.shp"), kProjDb).kind, Kind::Unknown);
  EXPECT_EQ(source_crs::ofSource(folder.path("link.shp"), kProjDb).kind,
            Kind::ProjectedInOtherUnit);
  const CurrentFolder here(elsewhere.root());
  ASSERT_TRUE(platform::writeWholeFile("hier.prj", feet));
  EXPECT_EQ(source_crs::ofSource("hier.shp", kProjDb).kind, Kind::ProjectedInOtherUnit);
}

}  // namespace
