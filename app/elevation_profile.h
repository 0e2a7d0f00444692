#pragma once
// The elevation profile "hoehenprofil.csv": one row for each point the
// ordering walk reached exactly once, in the order reached, after the first
// such point.

#include "text.h"

struct TarvikSystem;

// Writes "hoehenprofil.csv" in the working folder from the walk's marks in
// the work table; leaves the working folder as the current folder and the
// table closed.
void FHOEHENPROFIL(TarvikSystem& system);

namespace profile {

inline const Text kHeader = "lfdnr,Distanz,Hoehe,Steigung";

// The gradient in per cent from a height difference over a distance; 0 for
// a distance of 0.
double gradient(double heightDifference, double distance);

// One row: counter, distance covered, height and gradient, zero-padded.
Text row(int counter, double distanceCovered, double z, double gradient);

}  // namespace profile
