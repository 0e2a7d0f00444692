#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include "text.h"

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder itself, without a trailing separator.
  const Text& root() const { return root_; }
  // A name inside the folder.
  Text path(const Text& name) const { return root_ + "/" + name; }

 private:
  Text root_;
};

// Makes the current folder `folder` for the life of the object.
class CurrentFolder {
 public:
  explicit CurrentFolder(const Text& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  Text previous_;
};
