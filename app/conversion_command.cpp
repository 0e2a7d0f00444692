#include "conversion_command.h"

#include "conversion_batch.h"
#include "elevation_profile.h"
#include "settings_file.h"
#include "system_end.h"
#include "track_walk.h"

namespace {

const Text kTitle = "Fehlermeldung";
constexpr std::int64_t kFewestPoints = 10;
constexpr std::size_t kShortestTarget = 11;

// Whether a record's mark, trimmed, passes the test; the pointer is left on
// the first such record.
bool hasMark(WorkTable& table, bool (*test)(std::string_view)) {
  table.locate(
      [test](const WorkTable& record) { return test(text::trim(record.text("STARTSTOP"))); });
  return !table.eof();
}

}  // namespace

bool isValidTargetPath(const Text& path) {
  return path.size() >= kShortestTarget && text::upper(path.substr(path.size() - 4)) == ".GPX";
}

void FUMWANDLUNG(TarvikSystem& system) {
  writeSettingsFile(system.settings);
  FDBFERZEUGEN(system);
  system.table.open("tarvik");  // the engine finds "Tarvik.dbf" whatever the case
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
  FGPXTRACK(system);
  FHOEHENPROFIL(system);
}
