#pragma once
// The working folder: the current folder at start, with its separator at
// the end, so that file names can be appended directly.

#include "kit/kit.h"
#include "text.h"

// Forms the working folder from a current folder's full path. A path with
// a drive letter keeps that form: "d:\Daten\GPX" gives "D:\Daten\GPX\" and
// the root "D:\" gives "D:\\" (drive, colon, separator, empty path below
// the root, separator). A POSIX path gives "/home/anna/", its root "//".
Text formWorkingFolder(const Text& currentFolder);

// Tells the user that Windows-1252 cannot name the working folder: its
// files cannot be found by that name.
void reportUnnamedWorkingFolder(kit::Kit& kit);
