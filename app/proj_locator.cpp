/*
 * Runs a recursive search for files named proj.db below a root, offers the hits in a list box and
 * turns the line chosen with the button into the remembered database path. FPROJPATH builds the
 * label, list and button and does nothing when the remembered path already names a plain file. The
 * list's handler keeps the chosen line number in MVALUE, and FPROJPATHENDE reads it, takes that
 * hit, then removes the three controls and empties both hit lists.
 */
#include "proj_locator.h"

#include <algorithm>
#include <cstdlib>

#include "number_text.h"
#include "platform/files.h"
#include "platform/folder_listing.h"

namespace {

const Text kLabel = "LABEL_20";
const Text kList = "LIST_1";
const Text kButton = "BUTTON_20";

// Virtual and device file systems: endless or hanging to read, and never
// the home of a database file.
constexpr const char* kNotSearched[] = {"/proc", "/sys", "/dev", "/run"};

bool isSearched(const Text& folder) {
  return std::none_of(std::begin(kNotSearched), std::end(kNotSearched),
                      [&folder](const char* skipped) { return folder == skipped; });
}

Text inside(const Text& folder, const Text& name) {
  // inside("/", "proc") gives "/proc", and inside("/usr", "share") gives "/usr/share".
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

void search(const Text& folder, std::vector<Text>& hits) {
  const auto entries = platform::listFolder(folder);
  if (!entries) return;
  for (const platform::FolderEntry& entry : *entries) {
    // Hidden entries are dropped before their kind is looked at, so hidden folders are never
    // entered either.
    if (entry.name.starts_with('.')) continue;
    const Text path = inside(folder, entry.name);
    // Links are listed as Other, so they are neither entered nor taken as hits.
    if (entry.kind == platform::FolderEntry::Kind::Folder && isSearched(path))
      search(path, hits);
    else if (entry.kind == platform::FolderEntry::Kind::File &&
             text::sameIgnoringCase(entry.name, "proj.db"))
      hits.push_back(path);
  }
}

}  // namespace

std::vector<Text> searchProjDb(const Text& root) {
  std::vector<Text> hits;
  search(root, hits);
  return hits;
}

void FPROJPATH(TarvikSystem& system, const Text& root) {
  RunSettings& settings = system.settings;
  if (platform::isPlainFile(settings.MPROJDB)) return;
  kit::Kit& kit = system.kit;
  kit.defineLabel(kMainWindow,
                  {kLabel,
                   {150, 210, 500, 24},
                   "Bitte warten, die Datei PROJ.DB zur Koordinatenumrechnung wird gesucht..."});
  kit.setBold(kMainWindow, kLabel);
  kit.redraw();
  settings.MAFILES = searchProjDb(root);
  settings.MADATEILISTE.assign(settings.MAFILES.rbegin(), settings.MAFILES.rend());
  kit.defineListBox(kMainWindow, {kList,
                                  {150, 240, 500, 120},
                                  settings.MADATEILISTE,
                                  settings.MADATEILISTE.empty() ? 0 : 1,
                                  [&system] {
                                    // The handler runs on a change of selection; without one
                                    // MVALUE keeps its earlier value, "1" by default.
                                    system.settings.MVALUE = number_text::format(
                                        system.kit.listValue(kMainWindow, kList), 10, 0);
                                  }});
  kit.defineButton(kMainWindow,
                   {kButton, {550, 380, 100, 50}, "OK", [&system] { FPROJPATHENDE(system); }});
  kit.setBold(kMainWindow, kButton);
}

void FPROJPATHENDE(TarvikSystem& system) {
  RunSettings& settings = system.settings;
  // With no hit, or no line selected, there is nothing to take: the
  // remembered path stays.
  const long line = std::strtol(settings.MVALUE.c_str(), nullptr, 10);
  if (line >= 1 && static_cast<std::size_t>(line) <= settings.MADATEILISTE.size())
    settings.MPROJDB = settings.MADATEILISTE[static_cast<std::size_t>(line) - 1];
  for (const Text& name : {kLabel, kButton, kList}) system.kit.release(kMainWindow, name);
  settings.MADATEILISTE.clear();
  settings.MAFILES.clear();
}
