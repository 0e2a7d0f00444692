/*
 * Checks that claimSingleInstance lets one run of a given program file at a time, by starting
 * copies of a probe that prints "running" once it holds the claim and exits with 3 when another
 * run holds it. The lock name comes from the program path with its separators turned into '_'.
 * Each test copies the probe into its own folders, so tests running side by side never share a
 * lock.
 */
#include "platform/single_instance.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_folder.h"

namespace {

// Tests run side by side, so each works on a program file of its own.
std::string probeIn(const TempFolder& folder, const std::string& name = "probe") {
  const std::string copy = folder.path(name);
  // copy_file fails if the target exists, so each folder takes one probe of a name.
  std::filesystem::copy_file(PROBE_PROGRAM, copy);
  return copy;
}

}  // namespace

TEST(SingleInstance, LockIsNamedFromTheProgramPath) {
  EXPECT_EQ(platform::instanceLockName("C:\\Werkzeuge\\track.exe"), "C:_Werkzeuge_track.exe");
  EXPECT_EQ(platform::instanceLockName("/opt/tarvik/tarvik"), "_opt_tarvik_tarvik");
}

TEST(SingleInstance, SecondStartOfTheSameFileEndsAtOnce) {
  TempFolder folder;
  const std::string probe = probeIn(folder);
  ChildProcess first({probe});
  // Waiting for "running" makes sure the first run holds the claim before the second starts.
  ASSERT_EQ(first.readLine(), "running");
  EXPECT_EQ(runToEnd({probe}), 3);
  // Ending its input ends the probe's read loop, so it exits with 0.
  first.closeInput();
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(runToEnd({probe}), 0);  // free again once the first has ended
}

TEST(SingleInstance, CopyInAnotherFolderRunsBeside) {
  TempFolder folder, other;
  const std::string probe = probeIn(folder);
  ChildProcess first({probe});
  ASSERT_EQ(first.readLine(), "running");
  EXPECT_EQ(runToEnd({probeIn(other)}), 0);
}

TEST(SingleInstance, KilledCopyLeavesNothingBehind) {
  TempFolder folder;
  const std::string probe = probeIn(folder);
  ChildProcess first({probe});
  ASSERT_EQ(first.readLine(), "running");
  // The claim must not outlive a process that is killed.
  first.kill();
  first.wait();
  EXPECT_EQ(runToEnd({probe}), 0);
}

TEST(SingleInstance, VeryLongProgramPathsStillTellApart) {
  TempFolder folder;
  const std::string deep = folder.path(std::string(150, 'a'));
  std::filesystem::create_directories(deep + "/x");
  std::filesystem::create_directories(deep + "/y");
  const std::string probeX = deep + "/x/probe", probeY = deep + "/y/probe";
  std::filesystem::copy_file(PROBE_PROGRAM, probeX);
  std::filesystem::copy_file(PROBE_PROGRAM, probeY);
  ChildProcess first({probeX});
  ASSERT_EQ(first.readLine(), "running");
  // The paths differ only after more than 150 characters, yet the two lock names must still
  // differ.
  EXPECT_EQ(runToEnd({probeY}), 0);
  EXPECT_EQ(runToEnd({probeX}), 3);
}
