// The coordinate system of a source, read from the WKT texts that GDAL
// itself writes (the .prj of a shapefile made by ogr2ogr, and WKT 1 and
// WKT 2 from gdalsrsinfo), from hand-written WKT 2, and from the .prj found
// beside a source shapefile.
#include "source_crs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "child_process.h"
#include "platform/files.h"
#include "point_shapefile.h"
#include "temp_folder.h"

namespace {

using source_crs::Kind;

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
      {"EPSG:3857", Kind::ProjectedInMetres},
      {"EPSG:5555", Kind::ProjectedInMetres},  // UTM 32N with DHHN92 heights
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
    EXPECT_EQ(source_crs::ofWkt(prj), c.kind) << prj;
    for (const char* form : {"wkt1", "wkt2_2015", "wkt2_2019"}) {
      const Text wkt = wktOfGdalsrsinfo(form, c.definition);
      EXPECT_EQ(source_crs::ofWkt(wkt), c.kind) << form << ": " << wkt;
    }
  }
}

TEST(SourceCrs, ReadsHandWrittenWkt) {
  struct Case {
    const char* what;
    Text wkt;
    Kind kind;
  };
  const Text utmMetre =
      "PROJCRS[\"ETRS89 / UTM zone 32N\",BASEGEOGCRS[\"ETRS89\",DATUM[\"ETRS89\",ELLIPSOID[\"GRS "
      "1980\",6378137,298.257222101,LENGTHUNIT[\"metre\",1]]],ANGLEUNIT[\"degree\",0."
      "0174532925199433]"
      "],CONVERSION[\"UTM zone 32N\",METHOD[\"Transverse Mercator\"],PARAMETER[\"False easting\","
      "500000,LENGTHUNIT[\"metre\",1]]],CS[Cartesian,2],AXIS[\"easting\",east],AXIS[\"northing\","
      "north],LENGTHUNIT[\"metre\",1]]";
  const Text feetAxes =
      "PROJCRS[\"Long Island (ftUS)\",\n  BASEGEOGCRS[\"NAD83\",DATUM[\"NAD83\",ELLIPSOID[\"GRS "
      "1980\",6378137,298.257222101]],ANGLEUNIT[\"degree\",0.0174532925199433]],\n  "
      "CONVERSION[\"SPCS83\",METHOD[\"Lambert Conic Conformal (2SP)\"],PARAMETER[\"Easting at "
      "false origin\",984250,LENGTHUNIT[\"US survey foot\",0.304800609601219]]],\n  "
      "CS[Cartesian,2],\n    AXIS[\"easting (X)\",east,ORDER[1],LENGTHUNIT[\"US survey "
      "foot\",0.304800609601219]],\n    AXIS[\"northing (Y)\",north,ORDER[2],LENGTHUNIT[\"US "
      "survey foot\",0.304800609601219]]]\n";
  const Text heights =
      "VERTCRS[\"DHHN92 height\",VDATUM[\"DHHN92\"],CS[vertical,1],AXIS[\"up\",up],"
      "LENGTHUNIT[\"metre\",1]]";
  const Text geographic =
      "GEOGCRS[\"WGS 84\",DATUM[\"WGS 84\",ELLIPSOID[\"WGS 84\",6378137,298.257223563]],CS["
      "ellipsoidal,2],AXIS[\"latitude\",north],AXIS[\"longitude\",east],ANGLEUNIT[\"degree\","
      "0.0174532925199433]]";
  const Case cases[] = {
      {"WKT 2 in metres", utmMetre, Kind::ProjectedInMetres},
      {"WKT 2 in feet, units on the axes", feetAxes, Kind::ProjectedInOtherUnit},
      {"PROJECTEDCRS, round brackets",
       "PROJECTEDCRS(\"x\",BASEGEODCRS(\"y\",DATUM(\"d\",ELLIPSOID(\"e\",6378137,298.3))),"
       "CONVERSION(\"c\",METHOD(\"m\")),CS(Cartesian,2),AXIS(\"E\",east),AXIS(\"N\",north),"
       "UNIT(\"metre\",1.0))",
       Kind::ProjectedInMetres},
      {"one axis in feet",
       "PROJCRS[\"x\",CS[Cartesian,2],AXIS[\"E\",east,LENGTHUNIT[\"m\",1]],"
       "AXIS[\"N\",north,LENGTHUNIT[\"ft\",0.3048]]]",
       Kind::ProjectedInOtherUnit},
      {"kilometres", "PROJCRS[\"x\",CS[Cartesian,2],LENGTHUNIT[\"kilometre\",1000]]",
       Kind::ProjectedInOtherUnit},
      {"named Meter, factor 1", "PROJCS[\"x\",UNIT[\"Meter\",1]]", Kind::ProjectedInMetres},
      {"named foot, factor 1", "PROJCS[\"x\",UNIT[\"foot\",1.000]]", Kind::ProjectedInMetres},
      {"named Meter, factor of a foot", "PROJCS[\"x\",UNIT[\"Meter\",0.3048]]",
       Kind::ProjectedInOtherUnit},
      {"factor with exponent and sign", "PROJCS[\"x\",UNIT[\"m\",+1E0]]", Kind::ProjectedInMetres},
      {"lower-case keywords, blanks around", " \r\n projcs [\"x\" , unit ( \"Meter\" , 1 ) ] \r\n",
       Kind::ProjectedInMetres},
      {"quoted text with quotes, commas and brackets",
       "PROJCS[\"a \"\"[b], (c)\"\" d\",UNIT[\"US survey foot\",0.304800609601219]]",
       Kind::ProjectedInOtherUnit},
      {"GEOGCRS", geographic, Kind::Geographic},
      {"GEOGRAPHICCRS", "GEOGRAPHICCRS[\"x\",ANGLEUNIT[\"degree\",0.0174532925199433]]",
       Kind::Geographic},
      {"GEODCRS", "GEODCRS[\"x\",DATUM[\"d\",ELLIPSOID[\"e\",6378137,298.3]]]", Kind::Geographic},
      {"GEODETICCRS", "GEODETICCRS[\"x\"]", Kind::Geographic},
      {"compound in metres", "COMPOUNDCRS[\"UTM + height\"," + utmMetre + "," + heights + "]",
       Kind::ProjectedInMetres},
      {"compound in feet, heights in metres",
       "COMPOUNDCRS[\"ft + height\"," + feetAxes + "," + heights + ",ID[\"EPSG\",1]]",
       Kind::ProjectedInOtherUnit},
      {"compound geographic",
       "COMPOUNDCRS[\"lat lon + height\"," + geographic + "," + heights + "]", Kind::Geographic},
      {"bound in feet",
       "BOUNDCRS[SOURCECRS[" + feetAxes + "],TARGETCRS[" + geographic +
           "],ABRIDGEDTRANSFORMATION[\"t\",METHOD[\"m\"],PARAMETER[\"X-axis translation\",1]]]",
       Kind::ProjectedInOtherUnit},
      {"bound geographic", "BOUNDCRS[SOURCECRS[" + geographic + "],TARGETCRS[" + utmMetre + "]]",
       Kind::Geographic},
      {"bound in metres around a compound",
       "BOUNDCRS[SOURCECRS[COMPOUNDCRS[\"c\"," + utmMetre + "," + heights + "]],TARGETCRS[" +
           geographic + "]]",
       Kind::ProjectedInMetres},
  };
  for (const Case& c : cases) EXPECT_EQ(source_crs::ofWkt(c.wkt), c.kind) << c.what;
}

TEST(SourceCrs, WhatCannotBeReadOrIsOfAnotherKindIsUnknown) {
  Text deep;  // deeper than the stack would hold, were it read level by level
  for (int i = 0; i < 1000000; ++i) deep += "COMPD_CS[";
  struct Case {
    const char* what;
    Text wkt;
  };
  const Case cases[] = {
      {"empty", ""},
      {"blanks", " \r\n"},
      {"a word", "Meter"},
      {"a PROJ string", "+proj=utm +zone=32 +ellps=GRS80 +units=m +no_defs"},
      {"ESRI's old text form", "Projection    UTM\nZone          32\nUnits         METERS\n"},
      {"cut short",
       "PROJCS[\"ETRS_1989_UTM_Zone_32N\",GEOGCS[\"GCS_ETRS_1989\",UNIT[\"Meter\",1.0]"},
      {"quote not closed", "PROJCS[\"x,UNIT[\"Meter\",1.0]]"},
      {"brackets of two kinds", "PROJCS[\"x\",UNIT[\"Meter\",1.0)]"},
      {"two values without a comma", "PROJCS[\"x\" \"y\",UNIT[\"Meter\",1.0]]"},
      {"text after the end", "PROJCS[\"x\",UNIT[\"Meter\",1.0]] Meter"},
      {"no unit of its own",
       "PROJCS[\"x\",GEOGCS[\"g\",UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"p\"]]"},
      {"unit without factor", "PROJCS[\"x\",UNIT[\"Meter\"]]"},
      {"factor not a number", "PROJCS[\"x\",UNIT[\"Meter\",one]]"},
      {"factor quoted", "PROJCS[\"x\",UNIT[\"Meter\",\"1\"]]"},
      {"factor with more after it", "PROJCS[\"x\",UNIT[\"Meter\",1m]]"},
      {"vertical alone", "VERTCS[\"DHHN92\",VDATUM[\"DHHN92\"],UNIT[\"Meter\",1.0]]"},
      {"geocentric", "GEOCCS[\"WGS 84\",DATUM[\"WGS_1984\"],UNIT[\"metre\",1]]"},
      {"local", "LOCAL_CS[\"Grid\",LOCAL_DATUM[\"d\",0],UNIT[\"metre\",1]]"},
      {"engineering", "ENGCRS[\"Site\",EDATUM[\"d\"],CS[Cartesian,2],LENGTHUNIT[\"metre\",1]]"},
      {"empty compound", "COMPOUNDCRS[\"c\"]"},
      {"bound without source", "BOUNDCRS[TARGETCRS[GEOGCRS[\"x\"]]]"},
      {"nested a million times", deep},
  };
  for (const Case& c : cases) EXPECT_EQ(source_crs::ofWkt(c.wkt), Kind::Unknown) << c.what;
}

// The .prj counted is the one the batch's copy takes along: the source's
// name up to its last ".", letters exactly as they are, then "prj" in any
// case.
TEST(SourceCrs, ThePrjBesideTheSourceAsTheCopyFindsIt) {
  const Text degrees = "GEOGCS[\"GCS_WGS_1984\",UNIT[\"Degree\",0.0174532925199433]]";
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
    EXPECT_EQ(source_crs::ofSource(folder.path(c.source)), c.kind);
  }
}

// A folder of that name is no file; a link to a file is read through, as
// the copy does; without a folder the name lies in the current folder.
TEST(SourceCrs, ThePrjIsAFileReadThroughLinks) {
  const TempFolder folder, elsewhere;
  const Text feet = "PROJCS[\"x\",UNIT[\"Foot_US\",0.3048006096012192]]";
  ASSERT_TRUE(platform::writeWholeFile(elsewhere.path("fuss.txt"), feet));
  std::filesystem::create_directory(folder.path("ordner.prj"));
  std::filesystem::create_symlink(elsewhere.path("fuss.txt"), folder.path("link.prj"));
  EXPECT_EQ(source_crs::ofSource(folder.path("ordner.shp")), Kind::Unknown);
  EXPECT_EQ(source_crs::ofSource(folder.path("link.shp")), Kind::ProjectedInOtherUnit);
  const CurrentFolder here(elsewhere.root());
  ASSERT_TRUE(platform::writeWholeFile("hier.prj", feet));
  EXPECT_EQ(source_crs::ofSource("hier.shp"), Kind::ProjectedInOtherUnit);
}

}  // namespace
