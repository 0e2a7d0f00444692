#pragma once
// The GPX 1.1 track file "ausgabe.gpx": written line by line while the
// ordering walk runs, then copied to the target the user chose.
//
// The four steps share one Line writer, which the track step holds from the
// head to the closing line.

#include <string_view>

#include "line_writer.h"
#include "text.h"

struct TarvikSystem;

// Creates "ausgabe.gpx" in the current folder and writes the head, the name,
// author and description lines and the segment line.
void FGPXKOPF(TarvikSystem& system, LineWriter& gpx);
// Writes the point line of the work-table record under the pointer.
void FGPXPUNKT(TarvikSystem& system, LineWriter& gpx);
// Writes the closing line and the final line break, and closes the file.
void FGPXSCHLUSS(LineWriter& gpx);
// Copies the work file to `MAUSDATEI` and tells the user how that went.
void FGPXKOPIE(TarvikSystem& system);

namespace gpx {

inline const Text kWorkFile = "ausgabe.gpx";

// A run-setting text as the file carries it: without the control characters
// that XML cannot carry (all below 0x20 but tab, CR and LF), trimmed, in
// UTF-8, with every "&" and "<", and a ">" after "]]", as an entity
// reference.
Text elementText(std::string_view cp1252);

// The point line's parts: the trkpt start tag, and the elevation element
// (empty for a height of 0).
Text pointTag(double latitude, double longitude);
Text elevation(double z);

// Copies `source` to `target` in blocks of 512 bytes and gives the target the
// source's last-write time. False when the source cannot be read, the target
// cannot be created or a block was not written whole.
bool copyFile(const Text& source, const Text& target);

}  // namespace gpx
