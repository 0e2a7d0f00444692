/*
 * Makes shapefiles for tests by writing points to a CSV file with a .csvt type file beside it,
 * then converting them with ogr2ogr. The generators give point lists either in a projected system
 * or in degrees, with the first point marked START and the last STOP. makeShapefileIn builds in
 * EPSG:4326 and reprojects the result, and markDeleted and cutIndex edit the finished .dbf and
 * .shx bytes to damage them on purpose.
 */
#include "point_shapefile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <numbers>

#include "platform/files.h"
#include "platform/process.h"
#include "temp_folder.h"

// Each step moves 10 east, 3 north and 0.5 up, so point 2 is (560020, 5930006, 21). With a count
// of 1 the only point is marked START.
std::vector<ShapePoint> walkPoints(int count) {
  std::vector<ShapePoint> points;
  for (int i = 0; i < count; ++i) {
    const Text mark = i == 0 ? "START" : i == count - 1 ? "STOP" : "";
    points.push_back({1, mark, 560000.0 + 10 * i, 5930000.0 + 3 * i, 20.0 + 0.5 * i});
  }
  return points;
}

std::vector<ShapePoint> walkPointsAt(int count, double northing) {
  std::vector<ShapePoint> points = walkPoints(count);
  // Shifts every y by the same amount, so the first point lies at the given northing and the steps
  // stay unchanged.
  for (ShapePoint& point : points) point.y += northing - 5930000;
  return points;
}

bool copyShapefile(const std::string& fromPath, const std::string& toPath,
                   const std::vector<std::string>& options) {
  // ogr2ogr takes the destination before the source, and any extra options follow them.
  platform::OsStrings arguments{"-f", "ESRI Shapefile", toPath, fromPath};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return platform::runAndWait("/usr/bin/ogr2ogr", arguments, platform::environment()) == 0;
}

namespace {

namespace fs = std::filesystem;

// ogr2ogr turning a CSV file into the shapefile, in this coordinate
// system, with these options for reading the CSV and the geometry type.
bool shapefileFromCsv(const std::string& shpPath, const fs::path& csv,
                      const platform::OsStrings& options, const std::string& srs) {
  platform::OsStrings arguments = options;
  // KEEP_GEOM_COLUMNS=NO keeps the coordinate or WKT columns out of the attribute table. -a_srs
  // labels the layer without reprojecting it, and -nln names the layer after the file stem, so
  // "track.shp" gives "track".
  arguments.insert(arguments.end(), {"-oo", "KEEP_GEOM_COLUMNS=NO", "-a_srs", srs, "-nln",
                                     fs::path(shpPath).stem().string()});
  return copyShapefile(csv.string(), shpPath, arguments);
}

bool pointShapefile(const std::string& shpPath, const std::vector<ShapePoint>& points,
                    bool withStartstop, const std::string& srs) {
  const TempFolder work;
  const fs::path csv = fs::path(work.path("points.csv"));
  {
    // The streams close at the end of this block, so both files are complete before ogr2ogr reads
    // them.
    std::ofstream out(csv);
    out << "segid" << (withStartstop ? ",startstop" : "") << ",x,y,z\n";
    for (const ShapePoint& p : points) {
      // Fixed notation with nine decimals keeps degree coordinates precise. The precision stays
      // set for every later row.
      out << p.segid << (withStartstop ? "," + p.startstop : Text()) << ',' << std::fixed
          << std::setprecision(9) << p.x << ',' << p.y << ',' << p.z << '\n';
    }
    // Shares the CSV's stem, so the CSV reader takes the column types from it: an integer segid,
    // an optional text mark, and real coordinates.
    std::ofstream types(work.path("points.csvt"));
    types << "\"Integer\"" << (withStartstop ? ",\"String\"" : "")
          << ",\"Real\",\"Real\",\"Real\"\n";
  }
  return shapefileFromCsv(shpPath, csv,
                          {"-oo", "X_POSSIBLE_NAMES=x", "-oo", "Y_POSSIBLE_NAMES=y", "-oo",
                           "Z_POSSIBLE_NAMES=z", "-nlt", "POINTZ"},
                          srs);
}

// Metres on the ground in degrees of latitude and of longitude at `lat`.
constexpr double kMetresPerDegree = 111320;
// Uses a fixed 111320 metres per degree. A degree of longitude shrinks with the cosine of the
// latitude, so at 60 degrees it is 55660 metres.
double degreesOfLatitude(double metres) { return metres / kMetresPerDegree; }
double degreesOfLongitude(double metres, double lat) {
  return metres / (kMetresPerDegree * std::cos(lat * std::numbers::pi / 180));
}

// Overwrites the mark and height of whatever at returns, so every generated line is marked the
// same way and climbs 0.5 per point.
std::vector<ShapePoint> line(int count, const std::function<ShapePoint(int)>& at) {
  std::vector<ShapePoint> points;
  for (int i = 0; i < count; ++i) {
    ShapePoint point = at(i);
    point.startstop = i == 0 ? "START" : i == count - 1 ? "STOP" : "";
    point.z = 20 + 0.5 * i;
    points.push_back(point);
  }
  return points;
}

}  // namespace

bool makePointShapefile(const std::string& shpPath, const std::vector<ShapePoint>& points,
                        bool withStartstop) {
  return pointShapefile(shpPath, points, withStartstop, "EPSG:25832");
}

// The position is given in degrees and the spacing in metres along the ground.
std::vector<ShapePoint> lineEast(double lon, double lat, int count, double spacing) {
  return line(count, [&](int i) {
    return ShapePoint{1, "", lon + degreesOfLongitude(i * spacing, lat), lat, 0};
  });
}

std::vector<ShapePoint> lineNorth(double lon, double lat, int count, double spacing) {
  return line(count, [&](int i) {
    return ShapePoint{1, "", lon, lat + degreesOfLatitude(i * spacing), 0};
  });
}

std::vector<ShapePoint> loopAround(double lon, double lat, double radius, int count,
                                   int stopSegment) {
  std::vector<ShapePoint> points = line(count, [&](int i) {
    // The count points are spread evenly, 6 degrees apart for 60, starting due east and running
    // counterclockwise. The last point therefore lies one step short of the first.
    const double angle = 2 * std::numbers::pi * i / count;
    return ShapePoint{1, "", lon + degreesOfLongitude(radius * std::cos(angle), lat),
                      lat + degreesOfLatitude(radius * std::sin(angle)), 0};
  });
  // Only the last point gets stopSegment, so a test can put the STOP point in another segment.
  points.back().segid = stopSegment;
  return points;
}

std::vector<ShapePoint> roundTrailWithStopBesideStart(int stopSegment) {
  std::vector<ShapePoint> points = loopAround(9.9, 53.5, 100, 60, stopSegment);
  // The loop's last point is moved to 2 metres north of the start, so the trail ends beside its
  // start rather than on it.
  points.back().x = points.front().x;
  points.back().y = points.front().y + degreesOfLatitude(2);
  return points;
}

std::vector<ShapePoint> eastwardPoints(int count, double spacing) {
  std::vector<ShapePoint> points;
  for (int i = 0; i < count; ++i)
    points.push_back({1,
                      i == 0           ? "START"
                      : i == count - 1 ? "STOP"
                                       : "",
                      560000 + spacing * i, 5930000, 20});
  return points;
}

std::string marksWithQuotes(int point) {
  // Both marks are CSV fields written with their quotes, with doubled quotes inside, and hold a
  // comma or a line break. They fall on points 3, 5, 10, 12 and so on.
  if (point % 7 == 3) return "\"H\xC3\xBCtte \"\"Alpenblick\"\", zu\"";
  if (point % 7 == 5) return "\"Quelle \"\"B\xC3\xA4r\"\"\nlinks, 2\"";
  return "";
}

std::string eastwardRows(int count, const std::function<std::string(int)>& markAt,
                         int withoutPosition) {
  std::string rows;
  for (int i = 0; i < count; ++i) {
    const std::string mark = i == 0 ? "START" : i == count - 1 ? "STOP" : markAt(i);
    const std::string point = "POINT Z (" + std::to_string(560000 + 10 * i) + " 5930000 20)";
    // The row numbered withoutPosition gets an empty WKT field, and the first and last rows always
    // carry START and STOP whatever markAt gives.
    rows += "1," + mark + "," + (i == withoutPosition ? "" : point) + "\n";
  }
  return rows;
}

bool makeShapefileIn(const std::string& shpPath, const std::vector<ShapePoint>& lonLat,
                     const std::string& srs) {
  const TempFolder work;
  const std::string inDegrees = work.path("grad.shp");
  // The points are written in EPSG:4326 first, then copied into the target system with -t_srs. The
  // copy runs only if the first step succeeded.
  return pointShapefile(inDegrees, lonLat, true, "EPSG:4326") &&
         copyShapefile(inDegrees, shpPath, {"-t_srs", srs});
}

bool makeWktShapefile(const std::string& shpPath, const std::string& rows,
                      const std::string& geometryType, const std::string& segidType) {
  const TempFolder work;
  const fs::path csv = fs::path(work.path("points.csv"));
  {
    std::ofstream out(csv);
    out << "segid,startstop,WKT\n" << rows;
    std::ofstream types(work.path("points.csvt"));
    // The segid type comes from the caller, and the mark and WKT columns are typed as strings.
    types << '"' << segidType << "\",\"String\",\"String\"\n";
  }
  return shapefileFromCsv(shpPath, csv, {"-oo", "GEOM_POSSIBLE_NAMES=WKT", "-nlt", geometryType},
                          "EPSG:25832");
}

namespace {

std::size_t twoBytes(const Text& bytes, std::size_t at) {
  // Reads a 16-bit little-endian number, as the .dbf header stores it.
  return static_cast<unsigned char>(bytes[at]) |
         static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

}  // namespace

void markDeleted(const std::string& base, const std::vector<std::size_t>& records) {
  // value() throws when the .dbf cannot be read. Each record's first byte is set to '*', the dBase
  // mark for a deleted record.
  Text table = platform::readWholeFile(base + ".dbf").value();
  for (const std::size_t record : records)
    table[twoBytes(table, 8) + record * twoBytes(table, 10)] = '*';
  platform::writeWholeFile(base + ".dbf", table);
}

void cutIndex(const std::string& base, std::size_t shapes) {
  // The header gives the index's length in 16-bit words, big-endian.
  Text index = platform::readWholeFile(base + ".shx").value().substr(0, 100 + 8 * shapes);
  // Keeps the 100-byte header and 8 bytes per shape, then writes the length into bytes 24 to 27,
  // lowest byte last. With 3 shapes the file has 124 bytes, or 62 words, so byte 27 becomes 62 and
  // bytes 24 to 26 become 0.
  for (std::size_t i = 0; i < 4; ++i)
    index[27 - i] = static_cast<char>(index.size() / 2 >> (8 * i));
  platform::writeWholeFile(base + ".shx", index);
}
