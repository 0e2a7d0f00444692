#pragma once
// How many records the converter reads from a shapefile, counted as its
// shapefile reader counts them: one per shape in the index (.shx), as far
// as the attribute table (.dbf) holds records wholly, leaving out those
// that the table marks deleted. A record without a geometry is read too.

#include <cstdint>
#include <optional>

#include "text.h"

// `base` is the shapefile's name without extension; the files are looked
// for as base + ".shx" and base + ".dbf". Nothing when either cannot be
// read or does not describe its kind of file.
std::optional<std::int64_t> recordsTheConverterReads(const Text& base);
