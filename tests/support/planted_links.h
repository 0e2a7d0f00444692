#pragma once
// Symbolic links that someone has planted at a writer's file name, pointing
// out of the working folder, and a record of what lies in a folder, to show
// that a writer replaced such a link instead of writing through it.

#include <map>
#include <vector>

#include "text.h"

struct PlantedLink {
  const char* what;
  // Plants the link at `name`, with what it points to made in `outside`.
  void (*plant)(const Text& name, const Text& outside);
};

// A link to a plain file, to a write-protected file, to a folder, and one
// that points nowhere.
const std::vector<PlantedLink>& plantedLinks();

// Every entry below the folder by its path inside it: "file " and the
// content, "folder", or "link to " and the link's target.
std::map<Text, Text> entriesBelow(const Text& folder);
