#pragma once
// What the system reads of a source shapefile itself, beside the converter.
//
// How many records the converter reads, counted as its shapefile reader
// counts them: one per shape in the index (.shx), as far as the attribute
// table (.dbf) holds records wholly, leaving out those that the table marks
// deleted. A record without a geometry is read too.
//
// The extent of its shapes, as the header of its main file (.shp) gives it.

#include <cstdint>
#include <optional>

#include "text.h"

// `base` is the shapefile's name without extension; the files are looked
// for as base + ".shx" and base + ".dbf". Nothing when either cannot be
// read or does not describe its kind of file.
std::optional<std::int64_t> recordsTheConverterReads(const Text& base);

// The box round all shapes of a shapefile, in its own coordinates.
struct ShapeExtent {
  double xmin = 0;
  double ymin = 0;
  double xmax = 0;
  double ymax = 0;
};

// The box that the header of the main file `shpPath` gives. Nothing when
// the file cannot be read, is not a shapefile's main file, or gives a box
// that is no box (a bound not finite, or a minimum above its maximum).
std::optional<ShapeExtent> shapefileExtent(const Text& shpPath);
