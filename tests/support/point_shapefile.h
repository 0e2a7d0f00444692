#pragma once
// Real 3-D point shapefiles in EPSG:25832 for tests, made by ogr2ogr from a
// CSV written here.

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

// Writes `shpPath` (with its .shx, .dbf, .prj) from the points; the
// attributes are segid (integer) and startstop (text), or segid alone when
// `withStartstop` is false. Paths are as the OS spells them (UTF-8). False
// when ogr2ogr failed.
bool makePointShapefile(const std::string& shpPath, const std::vector<ShapePoint>& points,
                        bool withStartstop = true);
