#pragma once
// Real 3-D point shapefiles in EPSG:25832 for tests, made by ogr2ogr from a
// CSV written here.

#include <functional>
#include <string>
#include <vector>

#include "text.h"

struct ShapePoint {
  int segid = 1;
  Text startstop;  // "START", "STOP" or empty
  double x = 0;
  double y = 0;
  double z = 0;
};

// `count` points 10 m apart eastwards from 32U 560000 5930000, the first
// marked START and the last STOP, all in segment 1.
std::vector<ShapePoint> walkPoints(int count);

// The same walk moved to begin at this northing, still in zone 32.
std::vector<ShapePoint> walkPointsAt(int count, double northing);
// Northings of the walk's easting 560000 at 48.7° N (near Stuttgart) and
// at 4° N.
constexpr double kNorthingAt48_7 = 5394400;
constexpr double kNorthingAt4 = 442200;

// Routes given in WGS 84 degrees (x the longitude, y the latitude), for
// makeShapefileIn. Heights rise by 0.5 m a point from 20 m.
// - `count` points `spacing` metres apart from (lon, lat), eastwards or
//   northwards, START first and STOP last, all in segment 1.
std::vector<ShapePoint> lineEast(double lon, double lat, int count, double spacing);
std::vector<ShapePoint> lineNorth(double lon, double lat, int count, double spacing);
// - a round trail of `count` points on a circle of `radius` metres around
//   (lon, lat), begun at its east end and walked anticlockwise. START is
//   the first point; the last, one step before it, is STOP in segment
//   `stopSegment`.
std::vector<ShapePoint> loopAround(double lon, double lat, double radius, int count,
                                   int stopSegment);

// - a round trail of 60 points around a place in 32U, 100 m across, whose
//   STOP lies 2 m north of its START, in segment `stopSegment`.
std::vector<ShapePoint> roundTrailWithStopBesideStart(int stopSegment);

// `count` points `spacing` metres apart eastwards from 32U 560000 5930000
// at 20 m, START first and STOP last, all in segment 1.
std::vector<ShapePoint> eastwardPoints(int count, double spacing);

// Marks for eastwardRows that hold double quotes, as CSV text: on every
// seventh point one with a comma, two points on one with a line break.
std::string marksWithQuotes(int point);

// Rows "segid,startstop,WKT" for makeWktShapefile: `count` points 10 m
// apart eastwards in 32U, START first and STOP last, the others marked by
// `markAt` (as CSV text: quote what holds quotes, commas or line breaks);
// the point numbered `withoutPosition` (from 0) has no geometry.
std::string eastwardRows(int count, const std::function<std::string(int)>& markAt,
                         int withoutPosition = -1);

// Writes `shpPath` from points in degrees, saved by ogr2ogr in the
// coordinate system `srs` ("EPSG:3310"). False when ogr2ogr failed.
bool makeShapefileIn(const std::string& shpPath, const std::vector<ShapePoint>& lonLat,
                     const std::string& srs);

// Writes `shpPath` (with its .shx, .dbf, .prj) from the points; the
// attributes are segid (integer) and startstop (text), or segid alone when
// `withStartstop` is false. Paths are as the OS spells them (UTF-8). False
// when ogr2ogr failed.
bool makePointShapefile(const std::string& shpPath, const std::vector<ShapePoint>& points,
                        bool withStartstop = true);

// Writes a shapefile of `geometryType` ("POINT" for 2-D points, "POINTZ")
// from CSV rows "segid,startstop,WKT" (UTF-8, each ended by a line end,
// values with commas or line breaks in double quotes); an empty WKT gives a
// record without geometry. segid is of `segidType` ("Integer", "String").
// False when ogr2ogr failed.
bool makeWktShapefile(const std::string& shpPath, const std::string& rows,
                      const std::string& geometryType, const std::string& segidType = "Integer");

// Writes `toPath` from the shapefile `fromPath` through ogr2ogr with these
// options added: {"-t_srs", "EPSG:4326"} saves the points in another
// coordinate system, {"-a_srs", ...} only names another one in the .prj.
// False when ogr2ogr failed.
bool copyShapefile(const std::string& fromPath, const std::string& toPath,
                   const std::vector<std::string>& options);

// What other programs leave in a shapefile: the records of these numbers
// (from 0) marked deleted in its .dbf, and an index (.shx) cut to its first
// `shapes` shapes. `base` is the path without extension.
void markDeleted(const std::string& base, const std::vector<std::size_t>& records);
void cutIndex(const std::string& base, std::size_t shapes);
