#include "file_commands.h"

#include "platform/files.h"
#include "working_folder.h"

namespace {

// Both entries of a dialog's type list are the same pair on purpose: the
// dialog offers the one file type twice.
std::vector<kit::FileType> typeList(const Text& extension) {
  const kit::FileType type{"*." + extension, "*." + text::upper(extension)};
  return {type, type};
}

// Shows a chosen path to the right of its row's caption, bold and
// right-aligned, in place of the label shown before.
void showPath(kit::Kit& kit, const Text& name, const kit::Geometry& at, const Text& path) {
  if (kit.isDefined(kMainWindow, name)) kit.release(kMainWindow, name);
  kit.defineLabel(kMainWindow, {name, at, path, kit::Align::Right});
  kit.setBold(kMainWindow, name);
}

// A file the batch's copy could mistake for another: "*" and "?" in a
// source's file name are wildcards there.
bool hasWildcardName(const Text& path) {
  const std::size_t slash = path.find_last_of('/');
  return path.find_first_of("*?", slash == Text::npos ? 0 : slash + 1) != Text::npos;
}

// The path of a dialog's choice as the conversion can use it. A path that
// no Windows-1252 text names exactly (the kit gives nothing then), or that
// the batch would read as a pattern, could reach another file: the user is
// told, and it counts as cancelled.
Text usablePath(kit::Kit& kit, const std::optional<Text>& chosen, bool isSource) {
  if (chosen && !(isSource && hasWildcardName(*chosen))) return *chosen;
  kit.msgInfo(
      "Der Pfad enth\xE4lt Zeichen, die nicht verarbeitet werden k\xF6nnen: bitte Datei "
      "umbenennen oder verschieben",
      "Fehlermeldung");
  return Text();
}

// A dialog may leave the folder the user browsed to current; a failure to
// go back is of no consequence here. A working folder that Windows-1252
// cannot name is gone back to by its exact path: its text names another
// folder.
void backToWorkingFolder(const TarvikSystem& system) {
  if (system.workingFolderNamed())
    platform::setCurrentFolder(system.settings.MVERZEICHNIS);
  else
    platform::setOsCurrentFolder(system.osWorkingFolder);
}

}  // namespace

void FDATEIAUSWAHL(TarvikSystem& system) {
  RunSettings& settings = system.settings;
  settings.MDATEI.clear();
  settings.MDATEI = usablePath(
      system.kit, system.kit.getFile(typeList("shp"), "Shapefiles", settings.MVERZEICHNIS), true);
  backToWorkingFolder(system);
  showPath(system.kit, "LABEL_8", {150, 240, 500, 30}, settings.MDATEI);
}

void FAUSGABE(TarvikSystem& system) {
  RunSettings& settings = system.settings;
  settings.MAUSDATEI.clear();
  settings.MAUSDATEI = usablePath(
      system.kit, system.kit.putFile(typeList("gpx"), "GPX-Dateien", settings.MVERZEICHNIS), false);
  showPath(system.kit, "LABEL_9", {150, 280, 500, 24}, settings.MAUSDATEI);
  backToWorkingFolder(system);
}

void FHILFE(TarvikSystem& system) {
  // The help file would be looked for in a folder of another name.
  if (!system.workingFolderNamed()) return reportUnnamedWorkingFolder(system.kit);
  const Text helpFile = system.settings.MVERZEICHNIS + "Tarvik_Hilfe.pdf";
  if (platform::isPlainFile(helpFile))
    system.kit.execute(helpFile);
  else
    system.kit.msgInfo("Die Hilfedatei fehlt!", "Horrormeldung");
}
