/*
 * Checks the error log. describe turns a RuntimeError into one line of subsystem, code,
 * description and operation, and entry wraps such a line with its time in an HTML paragraph.
 * append adds entries to ErrorLog.Htm in the current folder and writes the HTML heading only when
 * it makes the file. The planted-entry test covers a log name already taken by something other
 * than a plain file.
 */
#include "error_log.h"

#include <gtest/gtest.h>

#include "planted_entries.h"
#include "platform/files.h"
#include "temp_folder.h"

namespace {

TEST(ErrorLog, AccountNamesSubsystemCodeDescriptionAndOperation) {
  // Two spaces separate the subsystem and code from the description, and a colon leads to the
  // operation.
  EXPECT_EQ(error_log::describe(RuntimeError("DBFNTX", 2001, "Workarea not in use", "SEGID")),
            "Error DBFNTX/2001  Workarea not in use: SEGID");
}

TEST(ErrorLog, EntryCarriesTheDateAsDayMonthYearAndEscapesHtml) {
  std::tm when{};
  when.tm_mday = 5;
  when.tm_mon = 0;
  // tm_year counts from 1900 and tm_mon from 0, as in std::tm, and every part is written
  // zero-padded to two digits.
  when.tm_year = 2022 - 1900;
  when.tm_hour = 9;
  when.tm_min = 7;
  when.tm_sec = 3;
  EXPECT_EQ(error_log::entry("Error TERM/2014  Create error: <a&b>.gpx", when),
            "<p>05.01.2022 09:07:03<br>Error TERM/2014  Create error: &lt;a&amp;b&gt;.gpx</p>\r\n");
}

TEST(ErrorLog, AppendsToTheLogOfTheCurrentFolderWithOneHeading) {
  TempFolder folder;
  CurrentFolder current(folder.root());
  error_log::append("erste");
  error_log::append("zweite");
  const auto log = platform::readWholeFile("ErrorLog.Htm");
  ASSERT_TRUE(log.has_value());
  EXPECT_EQ(log->find("<html>"), 0u);
  EXPECT_EQ(log->rfind("<html>"), 0u);
  EXPECT_LT(log->find("erste"), log->find("zweite"));
}

TEST(ErrorLog, PlantedEntryIsReplacedByAFreshLogWithItsHeading) {
  for (const PlantedEntry& entry : plantedEntries()) {
    TempFolder folder, outside;
    CurrentFolder current(folder.root());
    entry.plant("ErrorLog.Htm", outside.root());
    const auto outsideBefore = entriesBelow(outside.root());
    error_log::append("erste");
    error_log::append("zweite");
    const auto inside = entriesBelow(folder.root());
    ASSERT_EQ(inside.size(), 1u) << entry.what;
    ASSERT_EQ(inside.begin()->first, "ErrorLog.Htm") << entry.what;
    const Text& log = inside.begin()->second;
    // entriesBelow prefixes a plain file's content with "file ", so the only heading at offset 5
    // shows that one fresh plain file was written.
    EXPECT_EQ(log.find("file <html>"), 0u) << entry.what;
    EXPECT_EQ(log.rfind("<html>"), 5u) << entry.what;
    EXPECT_LT(log.find("erste"), log.find("zweite")) << entry.what;
    EXPECT_NE(log.find("zweite"), Text::npos) << entry.what;
    EXPECT_EQ(entriesBelow(outside.root()), outsideBefore) << entry.what;
  }
}

}  // namespace
