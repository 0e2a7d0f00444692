#pragma once
// A program started by a test, with pipes to its standard input and output.

#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  std::string readLine();  // one line of its output, without the newline
  void closeInput();
  void kill();             // SIGKILL
  int wait();              // exit code; 128 + signal when killed

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int status_ = -1;
};

// Runs a program to its end and returns its exit code.
int runToEnd(const std::vector<std::string>& argv);
