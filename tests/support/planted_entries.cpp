#include "planted_entries.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

void linkToFile(const Text& name, const Text& outside) {
  platform::writeWholeFile(outside + "/victim.txt", "outside content");
  fs::create_symlink(outside + "/victim.txt", name);
}

void linkToWriteProtectedFile(const Text& name, const Text& outside) {
  linkToFile(name, outside);
  ::chmod((outside + "/victim.txt").c_str(), 0444);
}

void linkToFolder(const Text& name, const Text& outside) {
  fs::create_directory(outside + "/victim");
  fs::create_symlink(outside + "/victim", name);
}

void linkToNothing(const Text& name, const Text& outside) {
  fs::create_symlink(outside + "/victim.txt", name);
}

void hardLinkToFile(const Text& name, const Text& outside) {
  platform::writeWholeFile(outside + "/victim.txt", "outside content");
  fs::create_hard_link(outside + "/victim.txt", name);
}

void hardLinkToWriteProtectedFile(const Text& name, const Text& outside) {
  hardLinkToFile(name, outside);
  ::chmod((outside + "/victim.txt").c_str(), 0444);
}

void fifo(const Text& name, const Text&) { ::mkfifo(name.c_str(), 0666); }

Text describe(const fs::directory_entry& entry) {
  if (entry.is_symlink()) return "link to " + fs::read_symlink(entry.path()).string();
  if (entry.is_directory()) return "folder";
  if (entry.is_fifo()) return "fifo";
  return "file " + platform::readWholeFile(entry.path().string()).value_or("(unreadable)");
}

}  // namespace

const std::vector<PlantedEntry>& plantedEntries() {
  static const std::vector<PlantedEntry> entries = {
      {"link to a file", linkToFile},
      {"link to a write-protected file", linkToWriteProtectedFile},
      {"link to a folder", linkToFolder},
      {"link to nothing", linkToNothing},
      {"hard link to a file", hardLinkToFile},
      {"hard link to a write-protected file", hardLinkToWriteProtectedFile},
      {"FIFO", fifo},
  };
  return entries;
}

std::map<Text, Text> entriesBelow(const Text& folder) {
  std::map<Text, Text> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    entries[entry.path().lexically_relative(folder).string()] = describe(entry);
  return entries;
}
