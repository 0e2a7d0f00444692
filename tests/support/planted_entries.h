#pragma once
// Entries that someone has planted at a writer's file name: symbolic and
// hard links to what lies out of the working folder, and a FIFO; and a
// record of what lies in a folder, to show that a writer replaced such an
// entry instead of writing through it or waiting on it.

#include <map>
#include <vector>

#include "text.h"

struct PlantedEntry {
  const char* what;
  // Plants the entry at `name`, with what it leads to made in `outside`.
  void (*plant)(const Text& name, const Text& outside);
};

// Symbolic links to a plain file, to a write-protected file, to a folder,
// and one that points nowhere; hard links to a plain file and to a
// write-protected one; a FIFO.
const std::vector<PlantedEntry>& plantedEntries();

// Every entry below the folder by its path inside it: "file " and the
// content, "folder", "fifo", or "link to " and the link's target.
std::map<Text, Text> entriesBelow(const Text& folder);
