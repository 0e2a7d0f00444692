// The whole-file writer of the POSIX layer, through which the settings file
// and the table files are written.
#include "platform/files.h"

#include <gtest/gtest.h>

#include "planted_entries.h"
#include "temp_folder.h"

namespace {

TEST(WriteWholeFile, ReplacesAPlantedEntryAndLeavesWhatItLeadsTo) {
  for (const PlantedEntry& entry : plantedEntries()) {
    TempFolder folder, outside;
    entry.plant(folder.path("Tarvik.ini"), outside.root());
    const auto outsideBefore = entriesBelow(outside.root());
    EXPECT_TRUE(platform::writeWholeFile(folder.path("Tarvik.ini"), "neu#neu#neu#neu"))
        << entry.what;
    EXPECT_EQ(entriesBelow(folder.root()),
              (std::map<Text, Text>{{"Tarvik.ini", "file neu#neu#neu#neu"}}))
        << entry.what;
    EXPECT_EQ(entriesBelow(outside.root()), outsideBefore) << entry.what;
  }
}

}  // namespace
