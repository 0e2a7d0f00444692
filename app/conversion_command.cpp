#include "conversion_command.h"

#include <cmath>
#include <optional>
#include <string>

#include "conversion_batch.h"
#include "elevation_profile.h"
#include "platform/folder_lock.h"
#include "settings_file.h"
#include "source_crs.h"
#include "system_end.h"
#include "table/work_table_layout.h"
#include "track_walk.h"
#include "working_folder.h"

namespace {

const Text kTitle = "Fehlermeldung";
constexpr std::int64_t kFewestPoints = 10;
constexpr std::size_t kShortestTarget = 11;

// Whether a record's mark, trimmed, passes the test; the pointer is left on
// the first such record.
bool hasMark(WorkTable& table, bool (*test)(std::string_view)) {
  table.locate([test](const WorkTable& record) { return test(work_table_layout::markOf(record)); });
  return !table.eof();
}

// How far the point scale of a projected system in metres may depart from
// 1 on the source. Real routes in UTM, Gauss-Krüger, the European LAEA
// (up to 1.7 % at Europe's edges), the Swiss and the Dutch systems stay far
// below it; Mercator departs by 49 % at 48° N and still by 5 % at 18° N.
constexpr double kLargestScaleDeparture = 0.05;

// Why a source is refused, or nothing when it is not: the walk, the
// spacing and the profile take its x and y as metres on the ground.
std::optional<Text> refusal(const source_crs::Judgement& judgement) {
  const Text advice =
      " Bitte ein Shapefile in einem projizierten Koordinatensystem mit Metern w\xE4hlen, z. B. "
      "UTM.";
  switch (judgement.kind) {
    case source_crs::Kind::Geographic:
      return "Das Shapefile hat geographische Koordinaten (Grad)." + advice;
    case source_crs::Kind::ProjectedInOtherUnit:
      return "Das Koordinatensystem des Shapefiles misst nicht in Metern." + advice;
    case source_crs::Kind::ProjectedInMetres:
      if (judgement.scaleDeparture.value_or(0) <= kLargestScaleDeparture) return std::nullopt;
      return "Das Koordinatensystem des Shapefiles verzerrt Entfernungen am Ort der Punkte um "
             "etwa " +
             std::to_string(std::lround(*judgement.scaleDeparture * 100)) + " % (z. B. Mercator)." +
             advice;
    default:
      return std::nullopt;
  }
}

// A refused source is refused before the batch runs, so that nothing of the
// last conversion changes. Without a .prj, or with one that PROJ cannot
// read, the conversion runs.
bool refusedForItsCoordinates(TarvikSystem& system) {
  const std::optional<Text> why =
      refusal(source_crs::ofSource(system.settings.MDATEI, system.settings.MPROJDB));
  if (why) system.kit.msgInfo(*why, kTitle);
  return why.has_value();
}

}  // namespace

bool isValidTargetPath(const Text& path) {
  return path.size() >= kShortestTarget && text::upper(path.substr(path.size() - 4)) == ".GPX";
}

void FUMWANDLUNG(TarvikSystem& system) {
  // The work files would be looked for in a folder of another name.
  if (!system.workingFolderNamed()) {
    reportUnnamedWorkingFolder(system.kit);
    return;
  }
  // Another copy of the program converting in the same working folder would
  // replace this conversion's work files while it runs.
  platform::FolderLock workFiles;
  if (workFiles.claim(system.settings.MVERZEICHNIS) == platform::FolderLock::Status::HeldByOther) {
    system.kit.msgInfo(
        "Im Arbeitsordner l\xE4uft gerade eine andere Konvertierung - bitte warten, bis sie "
        "beendet ist!",
        kTitle);
    return;
  }
  writeSettingsFile(system.settings);
  if (refusedForItsCoordinates(system)) return;
  FDBFERZEUGEN(system);
  work_table_layout::openWorkTable(system.table);
  if (system.table.recordCount() < kFewestPoints) {
    system.kit.msgInfo(
        "Zu wenige St\xFCtzpunkte, bitte Quelldaten pr\xFC"
        "fen!",
        kTitle);
    return;
  }
  if (!hasMark(system.table, track::isStartMark)) {
    system.kit.msgInfo("Kein Startpunkt eingetragen!", kTitle);
    FENDE(system);
  }
  if (!hasMark(system.table, track::isStopMark)) {
    system.kit.msgInfo("Kein Endpunkt eingetragen!", kTitle);
    FENDE(system);
  }
  if (!isValidTargetPath(system.settings.MAUSDATEI)) {
    system.kit.msgInfo("Keine g\xFCltige Ausgabedatei angegeben!", kTitle);
    return;
  }
  system.table.close();
  if (FGPXTRACK(system)) FHOEHENPROFIL(system);
}
