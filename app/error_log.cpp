/*
 * Builds the one-line account of a run-time error and appends it to an HTML log in the current
 * folder, stamped with the local date and time and HTML-escaped. describe and entry only build
 * text; append is the only function that touches the file. It writes the heading only when it
 * starts a fresh log.
 */
#include "error_log.h"

#include <cstdio>

#include "platform/files.h"

namespace error_log {

namespace {

// The declared charset matches the bytes that fwrite copies unchanged from the system's Text.
const Text kHeading =
    "<html><head><meta charset=\"windows-1252\"><title>ErrorLog</title></head><body>\r\n";

Text escaped(const Text& value) {
  Text out;
  for (char c : value) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

Text stamp(const std::tm& when) {
  char buffer[32];
  // strftime returns the count it wrote, 19 for dd.mm.yyyy hh:mm:ss; it would return 0, giving an
  // empty stamp, only if the text overran 32 bytes.
  const std::size_t length = std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &when);
  return Text(buffer, length);
}

}  // namespace

Text describe(const RuntimeError& error) {
  return "Error " + error.subsystem + "/" + std::to_string(error.code) + "  " +
         error.description + ": " + error.operation;
}

Text entry(const Text& account, const std::tm& when) {
  return "<p>" + stamp(when) + "<br>" + escaped(account) + "</p>\r\n";
}

void append(const Text& account) {
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  // localtime can return null; the entry is then stamped from the zeroed std::tm.
  if (const std::tm* local = std::localtime(&now)) when = *local;
  // A link, a FIFO or the like at that name is replaced by a fresh log.
  const bool fresh = !platform::exists(kFileName) || platform::isForeignEntry(kFileName);
  std::FILE* log = platform::appendFile(kFileName);
  if (!log) return;
  const Text bytes = (fresh ? kHeading : Text()) + entry(account, when);
  std::fwrite(bytes.data(), 1, bytes.size(), log);
  std::fclose(log);
}

}  // namespace error_log
