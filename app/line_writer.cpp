/*
 * Keeps at most one C stream open: open closes any previous one first, writes go out unchanged,
 * and a failed write shows up only at close.
 */
#include "line_writer.h"

#include "platform/files.h"
#include "runtime_error.h"

LineWriter::~LineWriter() {
  if (file_) std::fclose(file_);
}

void LineWriter::open(const Text& fileName) {
  if (file_) close();
  file_ = platform::createFile(fileName);
  if (!file_) throw RuntimeError("TERM", 2014, "Create error", fileName);
  name_ = fileName;
}

void LineWriter::line(const Text& value) {
  plain("\r\n");
  plain(value);
}

void LineWriter::plain(const Text& value) {
  if (file_ && !value.empty()) std::fwrite(value.data(), 1, value.size(), file_);
}

void LineWriter::close() {
  if (!file_) return;
  const bool failed = std::ferror(file_) != 0;
  const bool closeFailed = std::fclose(file_) != 0;
  // Cleared before the throw, so the destructor never closes the same stream a second time.
  file_ = nullptr;
  if (failed || closeFailed) throw RuntimeError("TERM", 2013, "Write error", name_);
}
