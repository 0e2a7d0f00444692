#pragma once
// The coordinate system of a source shapefile, as its ".prj" gives it in
// WKT: ESRI's WKT 1 that shapefiles carry, OGC's WKT 1, or WKT 2. The walk,
// the spacing and the profile take x and y as metres; this tells whether
// they are.

#include <string_view>

#include "text.h"

namespace source_crs {

enum class Kind {
  Geographic,            // longitude and latitude in degrees
  ProjectedInMetres,     // the projected system's own unit has the factor 1
  ProjectedInOtherUnit,  // feet, for example
  Unknown,               // no WKT, not readable, or of another kind
};

// The kind of the coordinate system a WKT text describes, judged by its
// first element: a geographic or geodetic system, or a projected one by its
// own linear unit (never by the unit of the geographic system inside it);
// a compound system by its first, horizontal part, a bound system by its
// source.
Kind ofWkt(std::string_view wkt);

// The kind that the ".prj" beside a source shapefile gives: the file that
// the conversion batch copies along with the source, named as the source up
// to its last "." followed by ".prj" in any case. Unknown when there is no
// such file or it cannot be read.
Kind ofSource(const Text& sourcePath);

}  // namespace source_crs
