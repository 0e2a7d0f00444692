/*
 * Checks formWorkingFolder against Windows and POSIX current folders, expecting a trailing
 * separator in the path's own style and an uppercased drive letter.
 */
#include "working_folder.h"

#include <gtest/gtest.h>

TEST(WorkingFolder, FormedFromTheCurrentFolder) {
  struct Case { Text current; Text folder; };
  const Case cases[] = {
      {"D:\\Daten\\GPX", "D:\\Daten\\GPX\\"},
      {"d:\\Daten\\GPX\\", "D:\\Daten\\GPX\\"},
      {"D:\\", "D:\\\\"},
      {"D:\\\xDC" "bungen\\Wege", "D:\\\xDC" "bungen\\Wege\\"},  // Übungen
      {"/home/anna/gpx", "/home/anna/gpx/"},
      {"/", "//"},
      {"/home/anna/\xDC" "bungen", "/home/anna/\xDC" "bungen/"},
  };
  // Streaming c.current names the failing input.
  for (const Case& c : cases) EXPECT_EQ(formWorkingFolder(c.current), c.folder) << c.current;
}
