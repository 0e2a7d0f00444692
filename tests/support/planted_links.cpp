/*
 * Plants symbolic links at a writer's file name, each pointing to a target it creates in outside.
 * plantedLinks lists them with labels, and entriesBelow records every entry below a folder, so a
 * test can see whether a writer replaced the link or wrote through it.
 */
#include "planted_links.h"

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
  // No victim.txt is made, so this link dangles.
  fs::create_symlink(outside + "/victim.txt", name);
}

Text describe(const fs::directory_entry& entry) {
  // Links are tested first because is_directory follows them. A file that cannot be read is
  // described as "(unreadable)".
  if (entry.is_symlink()) return "link to " + fs::read_symlink(entry.path()).string();
  if (entry.is_directory()) return "folder";
  return "file " + platform::readWholeFile(entry.path().string()).value_or("(unreadable)");
}

}  // namespace

const std::vector<PlantedLink>& plantedLinks() {
  static const std::vector<PlantedLink> links = {
      {"link to a file", linkToFile},
      {"link to a write-protected file", linkToWriteProtectedFile},
      {"link to a folder", linkToFolder},
      {"link to nothing", linkToNothing},
  };
  return links;
}

std::map<Text, Text> entriesBelow(const Text& folder) {
  std::map<Text, Text> entries;
  // Keys are paths relative to the folder, and linked folders are not descended into.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    entries[entry.path().lexically_relative(folder).string()] = describe(entry);
  return entries;
}
