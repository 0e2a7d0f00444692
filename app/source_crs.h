#pragma once
// The coordinate system of a source shapefile, as PROJ reads the WKT of its
// ".prj": ESRI's WKT 1 that shapefiles carry, OGC's WKT 1, or WKT 2. The
// walk, the spacing and the profile take x and y as metres; this tells
// whether they are, and how far the projection stretches them on the
// source.

#include <optional>

#include "shapefile_records.h"
#include "text.h"

namespace source_crs {

enum class Kind {
  Geographic,            // longitude and latitude in degrees
  ProjectedInMetres,     // every axis of the projected system has the unit factor 1
  ProjectedInOtherUnit,  // feet, for example
  Unknown,               // not WKT, not readable, or of another kind
};

struct Judgement {
  Kind kind = Kind::Unknown;
  // For a projected system in metres: how far its point scale departs from
  // 1 at most (0.5 for 50 %), along the meridian or the parallel, at the
  // corners and the centre of the source's extent. Nothing when the extent
  // is not known or PROJ gives no scale at any of those places.
  std::optional<double> scaleDeparture;
};

// How PROJ reads the WKT text: the kind is that of the system itself, of a
// compound system's first (horizontal) part, or of a bound system's
// source; a projected system is judged by the unit of its own axes. PROJ
// takes its database from the file `projDb` when that names one (the
// proj.db the converter is given), else from its own place; a named file
// that PROJ cannot use as its database gives Unknown.
Judgement ofWkt(const Text& wkt, const std::optional<ShapeExtent>& extent, const Text& projDb);

// The judgement of a source shapefile: the WKT of the ".prj" beside it,
// with the extent of the ".shp" beside it, the files that the conversion
// batch copies along with the source: named as the source up to its last
// "." followed by ".prj" or ".shp" in any case. Unknown when there is no
// such ".prj" or it cannot be read.
Judgement ofSource(const Text& sourcePath, const Text& projDb);

}  // namespace source_crs
