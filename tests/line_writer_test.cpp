#include "line_writer.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "runtime_error.h"
#include "temp_folder.h"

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
    writer.open(folder.path("missing/out.txt"));
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.subsystem, "TERM");
    EXPECT_EQ(error.code, 2014);
    EXPECT_EQ(error.description, "Create error");
  }
}
