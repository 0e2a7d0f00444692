#include "platform/single_instance.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_folder.h"

TEST(SingleInstance, LockIsNamedFromTheProgramPath) {
  EXPECT_EQ(platform::instanceLockName("C:\\Werkzeuge\\track.exe"), "C:_Werkzeuge_track.exe");
  EXPECT_EQ(platform::instanceLockName("/opt/tarvik/tarvik"), "_opt_tarvik_tarvik");
}

TEST(SingleInstance, SecondStartOfTheSameFileEndsAtOnce) {
  ChildProcess first({PROBE_PROGRAM});
  ASSERT_EQ(first.readLine(), "running");
  EXPECT_EQ(runToEnd({PROBE_PROGRAM}), 3);
  first.closeInput();
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(runToEnd({PROBE_PROGRAM}), 0);  // free again once the first has ended
}

TEST(SingleInstance, CopyInAnotherFolderRunsBeside) {
  TempFolder folder;
  const std::string copy = folder.path("probe");
  std::filesystem::copy_file(PROBE_PROGRAM, copy);
  ChildProcess first({PROBE_PROGRAM});
  ASSERT_EQ(first.readLine(), "running");
  EXPECT_EQ(runToEnd({copy}), 0);
}

TEST(SingleInstance, KilledCopyLeavesNothingBehind) {
  ChildProcess first({PROBE_PROGRAM});
  ASSERT_EQ(first.readLine(), "running");
  first.kill();
  first.wait();
  EXPECT_EQ(runToEnd({PROBE_PROGRAM}), 0);
}
