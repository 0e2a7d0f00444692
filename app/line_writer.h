#pragma once
// The Line writer: the one output channel through which the batch file, the
// GPX file and the elevation profile are written. A line call writes CR LF
// and then its text, a plain call its text alone; each file is begun with a
// plain call and ended with an empty line call.

#include <cstdio>

#include "text.h"

class LineWriter {
 public:
  LineWriter() = default;
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;
  ~LineWriter();

  // Creates or empties the file, replacing a symbolic link of that name
  // (platform::createFile); a file that cannot be created, or is
  // write-protected, is a run-time error "Create error" (TERM 2014) naming it.
  void open(const Text& fileName);
  void line(const Text& value);
  void plain(const Text& value);
  // Adds nothing; a write that did not reach the disk is a run-time error.
  void close();
  bool isOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  Text name_;
};
