#pragma once
// The run settings: the public values of one run, from start-up to the end
// of the system. Only the first four outlast a run (in "Tarvik.ini").

#include <vector>

#include "text.h"

struct RunSettings {
  Text MTRACKNAME;           // track name
  Text MTRACKAUTOR;          // author
  Text MTRACKDESC;           // description
  Text MPROJDB = " ";        // path of proj.db
  int MMINDISTANZ = 4;       // minimum spacing in metres, 1..360
  Text MVERZEICHNIS;         // working folder, ends with the folder separator
  Text MDATEI;               // source shapefile path
  Text MAUSDATEI;            // target GPX path
  std::vector<Text> MADATEILISTE;  // proj.db hits offered, last found first
  std::vector<Text> MAFILES;       // proj.db hits in the order found
  Text MVALUE = "1";         // chosen line of the hit list
};
