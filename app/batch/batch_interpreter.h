#pragma once
// tarvik-cmd: the command interpreter that runs "csverzeugen.bat" on this
// system. It knows exactly the commands that batch holds, reads them as the
// Windows command interpreter reads a batch file, and never hands a line to
// a shell:
// - "%%" reads as "%"; any other "%" stays as it is (no variables are
//   expanded, and the batch never asks for one).
// - A leading "@" keeps a line from being echoed; "echo off", "echo on",
//   "echo" with a text, and "REM" lines.
// - "SET NAME=value": "^x" reads as x throughout the value, so every text
//   the system escapes for a SET line comes back unchanged, double quotes
//   included. An empty value removes the variable. Names ignore case.
// - "del" names and "xcopy" targets must lie in the current folder: a name
//   holding "/" or "\" (but for a leading ".\"), or the names "." and "..",
//   is refused. Wildcards "*" and "?" match as cmd matches them, without
//   regard to case; hidden files (a name beginning with ".") and folders are
//   left alone.
// - "xcopy "<pattern>"  .\<name>.???" copies every file matching the
//   pattern (wildcards in its last part only) to <name> with the copied
//   file's own extension in lower case, so that wege.SHP arrives as
//   inputshape.shp.
// - "ogr2ogr" is the one external command: looked up in the current folder
//   first, then along PATH, its arguments split as the Windows C runtime
//   splits them, started with the batch's environment and waited for.
// - The exit status of the last "ogr2ogr" line is the batch's own, and
//   tarvik-cmd ends with it; a batch without one ends with 0. A converter
//   that cannot be found ends that line with 127, one that is found but
//   cannot be started with 126, as a POSIX shell has it (cmd's 9009 for a
//   command not found would not fit into a POSIX exit status).
// - "&", "|", "<" and ">" are no operators: a line is always one command.
// - Anything else prints an error and the batch goes on.
// The batch is Windows-1252; names and values go to the system in UTF-8.

#include <ostream>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "text.h"

namespace batch {

// The exit status of a converter line whose program is not found, and of
// one whose program is found but cannot be started.
constexpr int kConverterNotFound = 127;
constexpr int kConverterNotStarted = 126;

// The arguments of a command line's tail, split at blanks and tabs outside
// double quotes, with the quotes removed and the backslash rules of the
// Windows C runtime: 2n backslashes before a double quote give n and the
// quote opens or closes, 2n+1 give n and a literal double quote; "" inside
// quotes is a literal double quote; other backslashes are literal.
std::vector<Text> splitArguments(std::string_view tail);

// Which letters of a pattern match without regard to case.
enum class Case {
  Ignored,
  // Letters before the pattern's last "." match only themselves: on this
  // platform "weg.shp" and "WEG.shp" are two files. The extension still
  // matches in any case, as from a file made on Windows.
  KeptInBase,
};

// The cmd wildcard match of a file name: "*" any run of characters; "?" one
// character other than ".", or none at the end of the name or before a ".";
// "." a "." or, at the end of the name, nothing.
bool matchesWildcard(std::string_view name, std::string_view pattern, Case letters = Case::Ignored);

class Interpreter {
 public:
  Interpreter(platform::OsStrings environment, std::ostream& console, std::ostream& errors);

  // Runs every line of a batch text in order.
  void runBatch(const Text& batch);
  void runLine(Text line);

  const platform::OsStrings& environment() const { return environment_; }

  // The exit status of the last converter line run; 0 before the first.
  int converterStatus() const { return converterStatus_; }

 private:
  void echo(const Text& tail);
  void set(const Text& tail);
  void del(const Text& tail);
  void xcopy(const Text& tail);
  void ogr2ogr(const Text& tail);
  std::string findProgram(const std::string& name) const;
  std::string variable(const Text& name) const;

  platform::OsStrings environment_;
  std::ostream& console_;
  std::ostream& errors_;
  bool echoOn_ = true;
  int converterStatus_ = 0;
};

}  // namespace batch
