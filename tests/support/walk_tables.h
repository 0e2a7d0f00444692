#pragma once
// Work tables for the track step's tests: points written as the
// converter's CSV rows and appended into the work table, and the walk's
// results read back from the table and the GPX file.

#include <vector>

#include "fake_kit.h"
#include "tarvik_system.h"
#include "temp_folder.h"

struct WalkPoint {
  Text segid;
  Text startstop;  // as the CSV holds it; quote it to keep leading blanks
  double x = 0;
  double y = 0;
  double z = 0;
};

// The walk's marks in one record.
struct Marks {
  double anzahl = 0;
  double lfdnr = 0;
  double distanz = 0;
  bool operator==(const Marks&) const = default;
};

// A working folder with a work table, the run settings of a conversion and
// a scripted kit. Each point's LATITUDE is its record number / 1000, so a
// GPX point line tells which record it came from.
class WalkFolder {
 public:
  WalkFolder();

  // Writes the work table "Tarvik.dbf" with these points, with SEGID as a
  // number field as shipped, or as a text field.
  void writeTable(const std::vector<WalkPoint>& points, bool textSegid = false);

  std::vector<Marks> marks();               // by record number, from 1
  std::vector<int> writtenRecords() const;  // record numbers in "ausgabe.gpx"
  Text file(const Text& name) const;        // a working-folder file's bytes
  bool has(const Text& name) const;

  TempFolder folder;
  FakeKit kit;
  TarvikSystem system{kit};

 private:
  CurrentFolder inside_;
};
