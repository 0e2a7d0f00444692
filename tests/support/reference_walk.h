#pragma once
// The ordering walk as a plain scan of the table for every move: the
// yardstick the fast walk must match byte for byte.

#include "line_writer.h"
#include "tarvik_system.h"

std::int64_t referenceWalk(TarvikSystem& system, LineWriter& gpx);

// The whole track step with the reference walk in place of the fast one.
bool referenceTrackStep(TarvikSystem& system);
