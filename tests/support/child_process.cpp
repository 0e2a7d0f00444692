/*
 * Starts a program with fork and execv, with pipes joined to its standard input and output.
 * readLine takes its output one line at a time, and wait reaps it once and keeps the exit code. A
 * child that is never waited for is killed and reaped when the object is destroyed.
 */
#include "child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  // In the child, the pipe ends become file descriptors 0 and 1. The argv entries are only
  // borrowed for execv, so they must outlive the call.
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::close(in[1]);
    ::close(out[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  input_ = in[1];
  output_ = out[0];
}

ChildProcess::~ChildProcess() {
  closeInput();
  if (output_ >= 0) ::close(output_);
  // status_ still below zero means nobody has reaped the child, so it is killed first, because
  // waiting on a child that blocks on open pipes could hang.
  if (status_ < 0 && pid_ > 0) {
    kill();
    wait();
  }
}

std::string ChildProcess::readLine() {
  std::string line;
  char c;
  while (::read(output_, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

void ChildProcess::closeInput() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

void ChildProcess::kill() { ::kill(pid_, SIGKILL); }

int ChildProcess::wait() {
  if (status_ < 0) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // A signal is reported as 128 plus its number, so SIGKILL (9) gives 137. The result is kept,
    // so later calls do not wait again.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return status_;
}

int runToEnd(const std::vector<std::string>& argv) {
  ChildProcess child(argv);
  // Closing the input gives the child end-of-file on its standard input, so a program that reads
  // it can finish.
  child.closeInput();
  return child.wait();
}
