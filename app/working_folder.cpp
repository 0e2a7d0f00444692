/*
 * Builds the working folder from the current folder's path. A path whose first two bytes are an
 * ASCII letter and a colon keeps the drive form: the letter is upper-cased, and backslashes are
 * trimmed from both ends of the rest. Any other path has its slashes trimmed and is wrapped in
 * slashes.
 */
#include "working_folder.h"

namespace {

bool hasDriveLetter(const Text& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

Text stripSeparators(const Text& path, char separator) {
  const std::size_t begin = path.find_first_not_of(separator);
  // A rest that is empty or holds only separators gives an empty text. That is why a root comes
  // out with two separators.
  if (begin == Text::npos) return Text();
  const std::size_t end = path.find_last_not_of(separator);
  return path.substr(begin, end - begin + 1);
}

}  // namespace

void reportUnnamedWorkingFolder(kit::Kit& kit) {
  kit.msgInfo(
      "Der Pfad des Arbeitsordners enth\xE4lt Zeichen, die nicht verarbeitet werden "
      "k\xF6nnen: bitte das Programm in einem anderen Ordner starten",
      "Fehlermeldung");
}

Text formWorkingFolder(const Text& currentFolder) {
  if (hasDriveLetter(currentFolder)) {
    // Subtracting 32 maps a-z to A-Z. hasDriveLetter has already checked that the byte is a
    // letter.
    const char drive = currentFolder[0] >= 'a' ? static_cast<char>(currentFolder[0] - 32)
                                               : currentFolder[0];
    return Text(1, drive) + ":\\" + stripSeparators(currentFolder.substr(2), '\\') + "\\";
  }
  return "/" + stripSeparators(currentFolder, '/') + "/";
}
