#pragma once
// The track step: links the work table's points into one path by a
// nearest-neighbour walk from the START point, writes the points that pass
// the write rule to the GPX track, and leaves in every record how often the
// walk landed on it (ANZAHL), its last landing's number (LFDNR) and the
// length of the step that landed it (DISTANZ).

#include <string_view>

#include "line_writer.h"
#include "text.h"

struct TarvikSystem;

void FGPXTRACK(TarvikSystem& system);

namespace track {

// The bound of every search (a step or a jump must be strictly shorter), the
// mark in DISTANZ that a landing found nothing, and every record's start value.
inline constexpr double kFar = 10000;

// A walk runs on the open work table ordered by "reihenfolge", with the
// pointer on the first START point, and writes the working fields and the
// track points.
using Walk = void (*)(TarvikSystem& system, LineWriter& gpx);

// The whole step around a walk: table, index, reset, start, GPX file, copy.
void runTrackStep(TarvikSystem& system, Walk walk);

// The walk's rules on a landed record, as stored. STARTSTOP is upper-cased
// but not trimmed here; only the choice of the first point, and the
// conversion's checks, trim it first.
bool isStartMark(std::string_view startstop);
bool isStopMark(std::string_view startstop);
bool passesWriteRule(std::string_view startstop, double distanz, double minimumSpacing);

// The walk FGPXTRACK runs: nearest-point searches in place of a scan of the
// table for every move, with the same landings, marks and track points.
void fastWalk(TarvikSystem& system, LineWriter& gpx);

}  // namespace track
