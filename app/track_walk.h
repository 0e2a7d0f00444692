#pragma once
// The track step: links the work table's points into one path by a
// nearest-neighbour walk from the START point, writes the points that pass
// the write rule to the GPX track, and leaves in every record how often the
// walk landed on it (ANZAHL), its last landing's number (LFDNR) and the
// length of the step that landed it (DISTANZ).

#include <cstdint>
#include <string_view>

#include "line_writer.h"
#include "text.h"

struct TarvikSystem;

// False when the walk wrote fewer than two track points: the user has been
// told, and the track is not copied to the target.
bool FGPXTRACK(TarvikSystem& system);

namespace track {

// The bound of every search (a step or a jump must be strictly shorter), the
// mark in DISTANZ that a landing found nothing, and every record's start value.
inline constexpr double kFar = 10000;

// A walk runs on the open work table ordered by "reihenfolge", with the
// pointer on the first START point, writes the working fields and the track
// points, and tells how many track points it wrote.
using Walk = std::int64_t (*)(TarvikSystem& system, LineWriter& gpx);

// The whole step around a walk: table, index, reset, start, GPX file, and
// the copy, or the message that the track holds too few points.
bool runTrackStep(TarvikSystem& system, Walk walk);

// The walk's rules on a landed record, as stored. STARTSTOP is upper-cased
// but not trimmed here; only the choice of the first point, and the
// conversion's checks, trim it first.
bool isStartMark(std::string_view startstop);
bool isStopMark(std::string_view startstop);
// A landed record is a track point when it is no START point, its landing
// found a point (DISTANZ is not 10000), and it lies farther than the
// minimum spacing from the last track point, or from the START point while
// there is none: `spacing` is that planar distance, unrounded.
bool passesWriteRule(std::string_view startstop, double distanz, double spacing,
                     double minimumSpacing);

// The walk FGPXTRACK runs: nearest-point searches in place of a scan of the
// table for every move, with the same landings, marks and track points.
std::int64_t fastWalk(TarvikSystem& system, LineWriter& gpx);

}  // namespace track
