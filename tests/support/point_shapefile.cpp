#include "point_shapefile.h"

#include <filesystem>
#include <fstream>

#include "platform/process.h"
#include "temp_folder.h"

std::vector<ShapePoint> walkPoints(int count) {
  std::vector<ShapePoint> points;
  for (int i = 0; i < count; ++i) {
    const Text mark = i == 0 ? "START" : i == count - 1 ? "STOP" : "";
    points.push_back({1, mark, 560000.0 + 10 * i, 5930000.0 + 3 * i, 20.0 + 0.5 * i});
  }
  return points;
}

bool makePointShapefile(const std::string& shpPath, const std::vector<ShapePoint>& points,
                        bool withStartstop) {
  namespace fs = std::filesystem;
  const TempFolder work;
  const fs::path csv = fs::path(work.path("points.csv"));
  {
    std::ofstream out(csv);
    out << "segid" << (withStartstop ? ",startstop" : "") << ",x,y,z\n";
    for (const ShapePoint& p : points) {
      out << p.segid << (withStartstop ? "," + p.startstop : Text()) << ',' << std::fixed << p.x
          << ',' << p.y << ',' << p.z << '\n';
    }
    std::ofstream types(work.path("points.csvt"));
    types << "\"Integer\"" << (withStartstop ? ",\"String\"" : "") << ",\"Real\",\"Real\",\"Real\"\n";
  }
  const std::optional<int> status = platform::runAndWait(
      "/usr/bin/ogr2ogr",
      {"-f", "ESRI Shapefile", shpPath, csv.string(), "-oo", "X_POSSIBLE_NAMES=x", "-oo",
       "Y_POSSIBLE_NAMES=y", "-oo", "Z_POSSIBLE_NAMES=z", "-oo", "KEEP_GEOM_COLUMNS=NO",
       "-a_srs", "EPSG:25832", "-nlt", "POINTZ", "-nln", fs::path(shpPath).stem().string()},
      platform::environment());
  return status == 0;
}
