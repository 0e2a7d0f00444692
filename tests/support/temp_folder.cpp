/*
 * TempFolder makes a uniquely named folder under the system temp folder and removes it with its
 * contents. CurrentFolder switches the process's current folder and restores the previous one when
 * it goes.
 */
#include "temp_folder.h"

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX of the pattern in place.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Gives the owner full rights on the root first. Errors are ignored so the destructor never
  // throws.
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

CurrentFolder::CurrentFolder(const Text& folder) : previous_(platform::currentFolder()) {
  platform::setCurrentFolder(folder);
}

CurrentFolder::~CurrentFolder() { platform::setCurrentFolder(previous_); }
