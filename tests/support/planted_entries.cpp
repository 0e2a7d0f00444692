/*
 * Builds the hostile entries that writer tests place at a file name, and describes what a folder
 * holds afterwards. Each plant function makes its target inside outside and then the entry at
 * name. plantedEntries pairs each function with a label, and entriesBelow maps every path below a
 * folder to a description that shows whether the target was written through or the entry replaced.
 */
#include "planted_entries.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

// The plain file outside that a link leads to.
Text victimFile(const Text& outside) {
  // Called by every file planter, so victim.txt is rewritten with the same content each time.
  platform::writeWholeFile(outside + "/victim.txt", "outside content");
  return outside + "/victim.txt";
}

void linkToFile(const Text& name, const Text& outside) {
  fs::create_symlink(victimFile(outside), name);
}

void hardLinkToFile(const Text& name, const Text& outside) {
  // A hard link shares the victim's content, so writing through name would show up in victim.txt.
  fs::create_hard_link(victimFile(outside), name);
}

// The entry that `plant` makes, its file outside then made read-only.
template <void (*plant)(const Text&, const Text&)>
void writeProtected(const Text& name, const Text& outside) {
  // The mode is changed only after planting, so the entry can still be made. For a hard link the
  // mode belongs to the shared file, so name becomes read-only too.
  plant(name, outside);
  ::chmod((outside + "/victim.txt").c_str(), 0444);
}

void linkToFolder(const Text& name, const Text& outside) {
  fs::create_directory(outside + "/victim");
  fs::create_symlink(outside + "/victim", name);
}

void linkToNothing(const Text& name, const Text& outside) {
  // Nothing is created at outside/victim.txt, so the link dangles.
  fs::create_symlink(outside + "/victim.txt", name);
}

// outside is unused, because a FIFO leads nowhere.
void fifo(const Text& name, const Text&) { ::mkfifo(name.c_str(), 0666); }

Text describe(const fs::directory_entry& entry) {
  // The link test comes first because is_directory follows links, so a link to a folder is
  // reported as a link. The FIFO test comes before reading any content, since reading a FIFO would
  // wait for a writer.
  if (entry.is_symlink()) return "link to " + fs::read_symlink(entry.path()).string();
  if (entry.is_directory()) return "folder";
  if (entry.is_fifo()) return "fifo";
  return "file " + platform::readWholeFile(entry.path().string()).value_or("(unreadable)");
}

}  // namespace

const std::vector<PlantedEntry>& plantedEntries() {
  // Built once on first use, and the same vector is returned on every call.
  static const std::vector<PlantedEntry> entries = {
      {"link to a file", linkToFile},
      {"link to a write-protected file", writeProtected<linkToFile>},
      {"link to a folder", linkToFolder},
      {"link to nothing", linkToNothing},
      {"hard link to a file", hardLinkToFile},
      {"hard link to a write-protected file", writeProtected<hardLinkToFile>},
      {"FIFO", fifo},
  };
  return entries;
}

std::map<Text, Text> entriesBelow(const Text& folder) {
  std::map<Text, Text> entries;
  // recursive_directory_iterator does not descend into linked folders by default, so only the
  // entries inside the folder itself are listed.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    entries[entry.path().lexically_relative(folder).string()] = describe(entry);
  return entries;
}
