#pragma once
// Finding PROJ's database "proj.db" at start, when the remembered path
// names no file: the hits of a search of the file system are offered in a
// list, and the one chosen with "OK" becomes the remembered path.

#include <vector>

#include "tarvik_system.h"

// Where the search starts on this platform.
inline const Text kProjSearchRoot = "/";

// Every file named "proj.db" (without regard to case) below `root`, depth
// first in directory-listing order; hidden entries (a name beginning with
// ".") are left out, links are never followed, the system's virtual
// folders are not entered and folders that cannot be listed are passed
// over. A hit's path is the root, the folders down to it and its name.
std::vector<Text> searchProjDb(const Text& root);

// The main window's init handler.
void FPROJPATH(TarvikSystem& system, const Text& root = kProjSearchRoot);

// The action of the "OK" button under the hit list.
void FPROJPATHENDE(TarvikSystem& system);
