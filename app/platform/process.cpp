/*
 * Spawns a program with posix_spawn from an explicit argument and environment vector and blocks in
 * waitpid until it ends. runProgramAndWait converts Windows-1252 arguments to UTF-8 and passes
 * this process's environment. runAndWait puts the program path in front as argv[0] and copies both
 * lists, because pointers needs writable strings. The pointers stay valid only while those copies
 * live.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform {

namespace {

// A null-terminated array of pointers into the strings, as exec wants it.
std::vector<char*> pointers(OsStrings& strings) {
  std::vector<char*> result;
  result.reserve(strings.size() + 1);
  // The pointers point into `strings`, which must not change or be destroyed before exec has used
  // them.
  for (std::string& each : strings) result.push_back(each.data());
  result.push_back(nullptr);
  return result;
}

std::optional<int> waitFor(pid_t child) {
  int status = 0;
  // A wait interrupted by a signal is repeated; any other failure gives no status.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  // A child killed by signal 9 reports 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace

OsStrings environment() {
  OsStrings result;
  for (char** entry = environ; entry && *entry; ++entry) result.emplace_back(*entry);
  return result;
}

bool isExecutable(const std::string& osPath) {
  struct stat info {};
  return ::stat(osPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(osPath.c_str(), X_OK) == 0;
}

std::optional<int> runAndWait(const std::string& osProgram, const OsStrings& osArguments,
                              const OsStrings& osEnvironment) {
  OsStrings argv{osProgram};
  argv.insert(argv.end(), osArguments.begin(), osArguments.end());
  // A copy, since pointers takes its strings by non-const reference.
  OsStrings envp = osEnvironment;
  std::vector<char*> argvPointers = pointers(argv);
  std::vector<char*> envPointers = pointers(envp);
  pid_t child = 0;
  // With no file actions or attributes the child keeps this process's open descriptors (those
  // without close-on-exec) and its current folder. The path is used as given, without a PATH
  // search.
  if (::posix_spawn(&child, osProgram.c_str(), nullptr, nullptr, argvPointers.data(),
                    envPointers.data()) != 0) {
    return std::nullopt;
  }
  return waitFor(child);
}

std::optional<int> runProgramAndWait(const std::string& osProgram,
                                     const std::vector<Text>& arguments) {
  OsStrings osArguments;
  for (const Text& each : arguments) osArguments.push_back(text::toUtf8(each));
  return runAndWait(osProgram, osArguments, environment());
}

}  // namespace platform
