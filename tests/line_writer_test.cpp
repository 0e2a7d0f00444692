/*
 * Tests LineWriter against real files in a temporary folder. They check how line and plain place
 * CRLF breaks and that open empties an existing file. They also check that a failed open raises a
 * RuntimeError with subsystem TERM, code 2014 and description "Create error". Finally, an entry
 * planted at the target name must be replaced, and whatever it leads to must stay untouched.
 */
#include "line_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "planted_entries.h"
#include "platform/files.h"
#include "runtime_error.h"
#include "temp_folder.h"

// line writes the CRLF before its text, so "second" ends the first line, " tail" continues the
// second, and line("") only closes it; the file ends with exactly one break.
TEST(LineWriter, LineCallsPutTheBreakBeforeTheirText) {
  TempFolder folder;
  LineWriter writer;
  writer.open(folder.path("out.txt"));
  writer.plain("first");
  writer.line("second");
  writer.plain(" tail");
  writer.line("");
  writer.close();
  EXPECT_EQ(*platform::readWholeFile(folder.path("out.txt")), "first\r\nsecond tail\r\n");
}

TEST(LineWriter, OpenEmptiesAnExistingFile) {
  TempFolder folder;
  platform::writeWholeFile(folder.path("out.txt"), "old content");
  LineWriter writer;
  writer.open(folder.path("out.txt"));
  writer.close();
  EXPECT_EQ(*platform::readWholeFile(folder.path("out.txt")), "");
}

TEST(LineWriter, UncreatableFileIsCreateError) {
  TempFolder folder;
  LineWriter writer;
  try {
    // The folder "missing" does not exist, so the file cannot be created there.
    writer.open(folder.path("missing/out.txt"));
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.subsystem, "TERM");
    EXPECT_EQ(error.code, 2014);
    EXPECT_EQ(error.description, "Create error");
  }
}

// For every planted entry, the folder must end holding only ausgabe.gpx, reported by entriesBelow
// as a file with "neu", while everything below outside is exactly as before the open.
TEST(LineWriter, ReplacesAPlantedEntryAndLeavesWhatItLeadsTo) {
  for (const PlantedEntry& entry : plantedEntries()) {
    TempFolder folder, outside;
    entry.plant(folder.path("ausgabe.gpx"), outside.root());
    const auto outsideBefore = entriesBelow(outside.root());
    LineWriter writer;
    writer.open(folder.path("ausgabe.gpx"));
    writer.plain("neu");
    writer.close();
    EXPECT_EQ(entriesBelow(folder.root()), (std::map<Text, Text>{{"ausgabe.gpx", "file neu"}}))
        << entry.what;
    EXPECT_EQ(entriesBelow(outside.root()), outsideBefore) << entry.what;
  }
}

// With mode 0444 the open must fail with the same code and name the file as the error's operation,
// and the old content must still be there, so open may not empty the file before it fails.
TEST(LineWriter, WriteProtectedFileIsCreateErrorAndKeepsItsContent) {
  TempFolder folder;
  const Text name = folder.path("ausgabe.gpx");
  platform::writeWholeFile(name, "alt");
  ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
  LineWriter writer;
  try {
    writer.open(name);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code, 2014);
    EXPECT_EQ(error.operation, name);
  }
  EXPECT_EQ(*platform::readWholeFile(name), "alt");
}
