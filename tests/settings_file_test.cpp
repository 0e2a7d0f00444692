/*
 * Checks how run settings are stored in Tarvik.ini in the current folder as four fields joined by
 * '#': name, author, description and proj.db path. Reading splits by position only. It keeps
 * spaces, tabs, line ends and raw bytes as they are, leaves absent fields empty and drops what
 * follows a fourth '#'. Each file test makes a fresh temporary folder current through
 * CurrentFolder, so the bare file name resolves there. A missing Tarvik.ini, one with a dot in
 * front or a folder of that name leaves the start values, and writing over a read-only file leaves
 * its old bytes.
 */
#include "settings_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "temp_folder.h"

namespace {

struct Fields {
  Text name, author, desc, projdb;
};

// The empty-text case expects an empty proj.db, not the start value of one blank, so reading the
// text sets all four fields, even those it lacks.
Fields read(const Text& bytes) {
  RunSettings s;
  readSettingsText(bytes, s);
  return {s.MTRACKNAME, s.MTRACKAUTOR, s.MTRACKDESC, s.MPROJDB};
}

}  // namespace

TEST(SettingsFile, ReadTakesFieldsByPosition) {
  struct Case { Text bytes; Fields expected; };
  // Worked case: "Weg #1#Anna#Rundweg#C:\\GIS\\proj.db" has five parts, so the '#' in the name
  // shifts every field by one and the path is lost.
  const Case cases[] = {
      {"Weg 1##Rundweg#C:\\GIS\\proj\\proj.db", {"Weg 1", "", "Rundweg", "C:\\GIS\\proj\\proj.db"}},
      {"#Anna#Rundweg#/usr/share/proj/proj.db", {"", "Anna", "Rundweg", "/usr/share/proj/proj.db"}},
      {"### ", {"", "", "", " "}},
      {"Weg 1", {"Weg 1", "", "", ""}},
      {"Weg #1#Anna#Rundweg#C:\\GIS\\proj.db", {"Weg ", "1", "Anna", "Rundweg"}},
      {"", {"", "", "", ""}},
      {"a#b", {"a", "b", "", ""}},
      {"a#b#c#", {"a", "b", "c", ""}},
      {"a#b#c#/p/proj.db\r\n", {"a", "b", "c", "/p/proj.db\r\n"}},
      {"  a  # b #c\t#\xFC" "ber", {"  a  ", " b ", "c\t", "\xFC" "ber"}},
  };
  for (const Case& c : cases) {
    const Fields got = read(c.bytes);
    EXPECT_EQ(got.name, c.expected.name) << c.bytes;
    EXPECT_EQ(got.author, c.expected.author) << c.bytes;
    EXPECT_EQ(got.desc, c.expected.desc) << c.bytes;
    EXPECT_EQ(got.projdb, c.expected.projdb) << c.bytes;
  }
}

TEST(SettingsFile, WriteThenReadGivesTheSameValues) {
  TempFolder folder;
  CurrentFolder here(folder.root());
  RunSettings written;
  written.MTRACKNAME = " Rundweg am See ";
  written.MTRACKAUTOR = "J\xF6rg M\xFCller";  // Windows-1252 umlauts
  written.MTRACKDESC = "";
  written.MPROJDB = "/usr/share/proj/proj.db";
  writeSettingsFile(written);
  // No line end is added; the empty description gives "##", and bytes 0xF6 and 0xFC pass through
  // unchanged.
  EXPECT_EQ(*platform::readWholeFile("Tarvik.ini"),
            " Rundweg am See #J\xF6rg M\xFCller##/usr/share/proj/proj.db");
  RunSettings back;
  readSettingsFile(back);
  EXPECT_EQ(back.MTRACKNAME, written.MTRACKNAME);
  EXPECT_EQ(back.MTRACKAUTOR, written.MTRACKAUTOR);
  EXPECT_EQ(back.MTRACKDESC, written.MTRACKDESC);
  EXPECT_EQ(back.MPROJDB, written.MPROJDB);
}

TEST(SettingsFile, StartValuesGiveThreeSeparatorsAndOneBlank) {
  TempFolder folder;
  CurrentFolder here(folder.root());
  writeSettingsFile(RunSettings());
  // Start values are three empty fields and a proj.db of one blank.
  EXPECT_EQ(*platform::readWholeFile("Tarvik.ini"), "### ");
}

TEST(SettingsFile, MissingOrHiddenFileLeavesStartValues) {
  TempFolder folder;
  CurrentFolder here(folder.root());
  // Only the exact name Tarvik.ini is read.
  platform::writeWholeFile(".Tarvik.ini", "a#b#c#d");
  RunSettings s;
  readSettingsFile(s);
  EXPECT_EQ(s.MPROJDB, " ");
  EXPECT_EQ(s.MTRACKNAME, "");
}

TEST(SettingsFile, FolderOfThatNameCountsAsAbsent) {
  TempFolder folder;
  CurrentFolder here(folder.root());
  ::mkdir("Tarvik.ini", 0755);
  RunSettings s;
  readSettingsFile(s);
  EXPECT_EQ(s.MPROJDB, " ");
}

TEST(SettingsFile, ReadOnlyFileKeepsItsContentSilently) {
  TempFolder folder;
  CurrentFolder here(folder.root());
  platform::writeWholeFile("Tarvik.ini", "alt#alt#alt#alt");
  ::chmod("Tarvik.ini", 0444);
  RunSettings s;
  s.MTRACKNAME = "neu";
  writeSettingsFile(s);
  EXPECT_EQ(*platform::readWholeFile("Tarvik.ini"), "alt#alt#alt#alt");
}
