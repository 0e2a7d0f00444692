#pragma once
// Checks of a written GPX file with real tools: the GPX 1.1 schema through
// xmllint, and a read back through GPSBabel.

#include <vector>

#include "text.h"

// Empty when the file is valid against the GPX 1.1 schema kept with the
// tests; otherwise xmllint's complaint.
Text gpxSchemaErrors(const Text& file);

// GPSBabel's CSV of the file's points ("lat, lon, name" lines); empty when
// GPSBabel cannot read it.
Text gpsbabelPoints(const Text& file);

struct GpxPoint {
  double lat = 0;
  double lon = 0;
};

// The trkpt positions of a GPX file's bytes, in order.
std::vector<GpxPoint> trackPoints(const Text& gpx);
