/*
 * Builds the main window from tables. Caption labels and text boxes are placed row by row from
 * fixed arrays, and each text box and the spinner write straight into a field of the system's run
 * settings. Each menu entry is bound to a free function that takes the system; the conversion
 * entry takes whichever command the caller passes in. runMainWindow defines everything and then
 * hands control to the kit, which does not return.
 */
#include "main_window.h"

#include <cstdlib>

#include "file_commands.h"
#include "proj_locator.h"
#include "system_end.h"

namespace {

// Labels to the left of the rows: each caption is 16 characters, blanks
// included.
struct CaptionRow {
  const char* name;
  int row;
  const char* caption;
};

constexpr CaptionRow kTrackCaptions[] = {
    {"Label_10", 120, "Name des Tracks "},
    {"LABEL_11", 150, "Autor           "},
    {"LABEL_12", 180, "Beschreibung    "},
};

constexpr CaptionRow kPathCaptions[] = {
    {"Label_1", 240, "Shapefile       "},
    {"Label_2", 280, "Zieldatei       "},
    {"Label_3", 320, "St\xFCtzpunkte     "},
    {"Label_4", 360, "min. Abstand [m]"},
};

// Text boxes, each bound to the run setting it writes on every change.
struct TextBoxRow {
  const char* name;
  int row;
  // A pointer to a member, so that one loop can bind each box to its own field of RunSettings.
  Text RunSettings::*setting;
};

constexpr TextBoxRow kTextBoxes[] = {
    {"EDIT_10", 120, &RunSettings::MTRACKNAME},
    {"EDIT_11", 150, &RunSettings::MTRACKAUTOR},
    {"EDIT_12", 180, &RunSettings::MTRACKDESC},
};

const Text kAbout =
    "Erzeugen eines GPX-Tracks\nVersion 1.2, Januar 2022\n\n"
    "Erzeugt aus einem Punkt-Shapefile einen geordneten GPX-Track "
    "und ein H\xF6henprofil.";

// The lambda holds the system by reference, so the system must outlive the window's menu.
kit::MenuEntry entry(const char* caption, TarvikSystem& system, void (*handler)(TarvikSystem&)) {
  return {caption, [&system, handler] { handler(system); }};
}

std::vector<kit::MenuPopup> menu(TarvikSystem& system, ConversionCommand conversion) {
  // A default-built entry, placed between groups of entries as their separator.
  const kit::MenuEntry separator;
  return {
      {"Datei",
       {entry("Shapefile ausw\xE4hlen", system, FDATEIAUSWAHL),
        entry("Zieldatei (GPX) ausw\xE4hlen", system, FAUSGABE), separator,
        entry("Konvertierung durchf\xFChren", system, conversion), separator,
        entry("Programm Ende", system, FENDE)}},
      {"Hilfe",
       {entry("Hilfedatei lesen", system, FHILFE), entry("\xFC" "ber ...", system, showAbout)}},
  };
}

void defineCaptions(kit::Kit& kit, const CaptionRow* begin, const CaptionRow* end) {
  for (const CaptionRow* row = begin; row != end; ++row)
    kit.defineLabel(kMainWindow, {row->name, {20, row->row, 120, 24}, row->caption});
}

void defineControls(TarvikSystem& system) {
  kit::Kit& kit = system.kit;
  kit.defineImage(kMainWindow, {"Image_1", {350, -15, 300, 150}, "KBHLOGO.jpg"});
  defineCaptions(kit, std::begin(kTrackCaptions), std::end(kTrackCaptions));
  for (const TextBoxRow& box : kTextBoxes) {
    // A reference into the settings, captured by the change handler, so every change updates the
    // setting directly with no copy back.
    Text& setting = system.settings.*box.setting;
    kit.defineTextBox(kMainWindow, {box.name, {150, box.row, 500, 20}, setting,
                                    [&setting](const Text& value) { setting = value; }});
  }
  defineCaptions(kit, std::begin(kPathCaptions), std::end(kPathCaptions));
  // The same binding for the spinner; 1 and 360 are passed ahead of the start value as its limits,
  // and each new value is written into MMINDISTANZ.
  int& spacing = system.settings.MMINDISTANZ;
  kit.defineSpinner(kMainWindow, {"SPINNER_1", {150, 360, 60, 20}, 1, 360, spacing,
                                  [&spacing](int value) { spacing = value; }});
}

// The compiler does not carry [[noreturn]] through a virtual call; the kit
// ends the process before this is reached.
[[noreturn]] void unreachable() { std::abort(); }

}  // namespace

void defineMainWindow(TarvikSystem& system, ConversionCommand conversion) {
  // The last argument becomes the window's init handler, which starts the search for proj.db
  // through FPROJPATH.
  system.kit.defineWindow({kMainWindow, "Erzeugen eines GPX-Tracks Version 1.2 Januar 2022",
                           {0, 0, 700, 500}, menu(system, conversion),
                           [&system] { FPROJPATH(system); }});
  defineControls(system);
}

void runMainWindow(TarvikSystem& system, ConversionCommand conversion) {
  defineMainWindow(system, conversion);
  system.kit.activate(kMainWindow);
  unreachable();
}

void showAbout(TarvikSystem& system) { system.kit.msgPlain(kAbout); }
