/*
 * Turns the four lasting run settings into one "#"-separated text and back, and reads or writes
 * "Tarvik.ini" through the platform's whole-file helpers.
 */
#include "settings_file.h"

#include <array>

#include "platform/files.h"

Text settingsText(const RunSettings& s) {
  return s.MTRACKNAME + "#" + s.MTRACKAUTOR + "#" + s.MTRACKDESC + "#" + s.MPROJDB;
}

void readSettingsText(const Text& bytes, RunSettings& settings) {
  std::array<Text*, 4> fields = {&settings.MTRACKNAME, &settings.MTRACKAUTOR,
                                 &settings.MTRACKDESC, &settings.MPROJDB};
  std::size_t start = 0;
  for (Text* field : fields) {
    // A start beyond the text's end marks that an earlier field used up the text: for "a#b" the
    // name gets "a", the author "b", and the last two become empty.
    if (start > bytes.size()) {
      field->clear();
      continue;
    }
    const std::size_t hash = bytes.find('#', start);
    const std::size_t end = hash == Text::npos ? bytes.size() : hash;
    *field = bytes.substr(start, end - start);
    // Pushing start past the end stops further fields; after a final "#" start equals the size, so
    // the next field is read as empty.
    start = hash == Text::npos ? bytes.size() + 1 : hash + 1;
  }
}

void readSettingsFile(RunSettings& settings) {
  if (!platform::isPlainFile(kSettingsFile)) return;
  readSettingsText(platform::readWholeFile(kSettingsFile).value_or(Text()), settings);
}

void writeSettingsFile(const RunSettings& settings) {
  platform::writeWholeFile(kSettingsFile, settingsText(settings));
}
