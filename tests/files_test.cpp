// The whole-file writer of the POSIX layer, through which the settings file
// and the table files are written.
#include "platform/files.h"

#include <gtest/gtest.h>

#include "planted_links.h"
#include "temp_folder.h"

namespace {

TEST(WriteWholeFile, ReplacesAPlantedLinkAndLeavesWhatItPointsTo) {
  for (const PlantedLink& link : plantedLinks()) {
    TempFolder folder, outside;
    link.plant(folder.path("Tarvik.ini"), outside.root());
    const auto outsideBefore = entriesBelow(outside.root());
    EXPECT_TRUE(platform::writeWholeFile(folder.path("Tarvik.ini"), "neu#neu#neu#neu")) << link.what;
    EXPECT_EQ(entriesBelow(folder.root()),
              (std::map<Text, Text>{{"Tarvik.ini", "file neu#neu#neu#neu"}}))
        << link.what;
    EXPECT_EQ(entriesBelow(outside.root()), outsideBefore) << link.what;
  }
}

}  // namespace
