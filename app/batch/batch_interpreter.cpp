/*
 * Runs a batch text one line at a time without any shell. runBatch cuts the text at "\n", and
 * runLine reads percents, handles "@", echoes, then dispatches on the upper-cased first word to
 * echo, set, del, xcopy or ogr2ogr. The instance keeps three pieces of state: echoOn_,
 * converterStatus_ and environment_. SET edits environment_, which later supplies PATH for
 * findProgram and the child's environment. The local helpers trim blanks, read escapes, list files
 * in a folder and match cmd wildcards through a memoized recursion.
 */
#include "batch/batch_interpreter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>

namespace fs = std::filesystem;

namespace batch {

namespace {

constexpr std::string_view kBlanks = " \t";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

Text withoutLeadingBlanks(std::string_view value) {
  const std::size_t first = value.find_first_not_of(kBlanks);
  // A value made only of blanks, or an empty one, gives an empty Text.
  return first == std::string_view::npos ? Text() : Text(value.substr(first));
}

Text trimmedBlanks(std::string_view value) {
  const std::size_t first = value.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return Text();
  const std::size_t last = value.find_last_not_of(kBlanks);
  // Example: "  a b \t" keeps "a b", with its inner blank.
  return Text(value.substr(first, last - first + 1));
}

// What the interpreter does to every line before it looks at it: CRs go,
// "%%" becomes "%".
Text readPercents(std::string_view line) {
  Text result;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\r') continue;
    result += line[i];
    // The first "%" is kept and the second skipped, so "%%%" reads as "%%".
    if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') ++i;
  }
  return result;
}

// "^x" reads as x; a "^" at the very end is dropped.
Text readCarets(std::string_view value) {
  Text result;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // The byte after a caret is taken whatever it is, so "^^x" reads as "^x".
    if (value[i] == '^') ++i;
    if (i < value.size()) result += value[i];
  }
  return result;
}

// The batch Text goes to UTF-8 for every file name, message and environment entry handed to the
// system.
std::string osText(const Text& value) { return text::toUtf8(value); }

// The name a del or xcopy target gives in the current folder, or nothing
// when it would reach another folder.
std::optional<Text> nameInCurrentFolder(Text target) {
  // Only one leading ".\" is removed, so ".\.\x" still holds a backslash and is refused.
  if (target.starts_with(".\\")) target.erase(0, 2);
  if (target.empty() || target == "." || target == ".." ||
      target.find_first_of("/\\") != Text::npos) {
    return std::nullopt;
  }
  return target;
}

bool hasWildcard(std::string_view value) {
  return value.find_first_of("*?") != std::string_view::npos;
}

bool onlyWildcards(std::string_view value) {
  return !value.empty() && value.find_first_not_of("*?") == std::string_view::npos;
}

// Every file (not a folder, not hidden) in `folder` whose name matches.
std::vector<fs::path> matchingFiles(const fs::path& folder, const Text& pattern,
                                    Case letters = Case::Ignored) {
  std::vector<fs::path> result;
  std::error_code error;
  // When the folder cannot be opened, the error form of the iterator yields no entries, and the
  // result is empty.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const Text name = text::fromUtf8(entry.path().filename().string());
    std::error_code ignored;
    // An entry whose type cannot be read counts as no folder and may match.
    if (name.starts_with(".") || entry.is_directory(ignored)) continue;
    if (matchesWildcard(name, pattern, letters)) result.push_back(entry.path());
  }
  return result;
}

Text extensionOf(const fs::path& file) {
  const std::string name = file.filename().string();
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return Text();
  Text extension = name.substr(dot);
  // Only ASCII letters are lowered. For example, "wege.SHP" gives ".shp", and a name without a dot
  // gives an empty Text.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

std::vector<Text> splitArguments(std::string_view tail) {
  std::vector<Text> arguments;
  std::size_t i = 0;
  while (true) {
    while (i < tail.size() && isBlank(tail[i])) ++i;
    // Trailing blanks, or an empty tail, end the split without adding an empty argument.
    if (i == tail.size()) return arguments;
    Text argument;
    bool quoted = false;
    // Blanks inside quotes belong to the argument.
    while (i < tail.size() && (quoted || !isBlank(tail[i]))) {
      if (tail[i] == '\\') {
        const std::size_t end = tail.find_first_not_of('\\', i);
        // A run of backslashes that reaches the end of the tail is kept in full.
        const std::size_t count = (end == std::string_view::npos ? tail.size() : end) - i;
        const bool beforeQuote = end != std::string_view::npos && tail[end] == '"';
        argument.append(beforeQuote ? count / 2 : count, '\\');
        i += count;
        // Example: three backslashes and a quote give one backslash and a literal quote, so a\\\"b
        // yields a\"b.
        if (beforeQuote && count % 2 == 1) {
          argument += '"';
          ++i;
        }
      } else if (tail[i] == '"') {
        // Outside quotes, "" opens and closes at once, giving nothing.
        if (quoted && i + 1 < tail.size() && tail[i + 1] == '"') {
          argument += '"';
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        argument += tail[i++];
      }
    }
    // An argument may be empty, as from a lone "".
    arguments.push_back(argument);
  }
}

bool matchesWildcard(std::string_view name, std::string_view pattern, Case letters) {
  const Text n = text::upper(name);
  const Text p = text::upper(pattern);
  // With KeptInBase and a pattern without a ".", rfind gives npos, so every pattern letter must
  // match exactly.
  const std::size_t exactUpTo = letters == Case::KeptInBase ? pattern.rfind('.') : 0;
  const auto same = [&](std::size_t i, std::size_t j) {
    // Exact positions compare the original bytes, and the others compare upper-cased ones.
    return j < exactUpTo ? name[i] == pattern[j] : n[i] == p[j];
  };
  // known[i * (p.size() + 1) + j]: 0 unknown, 1 no match, 2 match of n[i..] and p[j..].
  std::vector<char> known((n.size() + 1) * (p.size() + 1), 0);
  std::function<bool(std::size_t, std::size_t)> match = [&](std::size_t i, std::size_t j) {
    // Each (i, j) pair is solved once, so patterns with many "*" stay polynomial.
    char& memo = known[i * (p.size() + 1) + j];
    if (memo) return memo == 2;
    const bool atEnd = i == n.size();
    bool result;
    if (j == p.size()) {
      result = atEnd;
    } else if (p[j] == '*') {
      // "*" either matches nothing or takes one more character and stays at the same pattern
      // position.
      result = match(i, j + 1) || (!atEnd && match(i + 1, j));
    } else if (p[j] == '?') {
      // Example: "A?.SHP" matches "A.SHP", because "?" meets "." and matches nothing.
      result = (!atEnd && n[i] != '.' && match(i + 1, j + 1)) ||
               ((atEnd || n[i] == '.') && match(i, j + 1));
    } else if (p[j] == '.') {
      // Example: "*.*" matches "README", because "*" takes the whole name, "." matches the end and
      // the last "*" matches nothing.
      result = (!atEnd && n[i] == '.' && match(i + 1, j + 1)) || (atEnd && match(i, j + 1));
    } else {
      result = !atEnd && same(i, j) && match(i + 1, j + 1);
    }
    memo = result ? 2 : 1;
    return result;
  };
  return match(0, 0);
}

// The two streams are only referenced and must outlive the interpreter.
Interpreter::Interpreter(platform::OsStrings environment, std::ostream& console,
                         std::ostream& errors)
    : environment_(std::move(environment)), console_(console), errors_(errors) {}

void Interpreter::runBatch(const Text& batch) {
  std::size_t start = 0;
  // A final "\n" adds no empty line, because the loop stops once start reaches the size.
  while (start < batch.size()) {
    std::size_t end = batch.find('\n', start);
    if (end == Text::npos) end = batch.size();
    runLine(batch.substr(start, end - start));
    start = end + 1;
  }
}

void Interpreter::runLine(Text line) {
  // Blanks at the end of a line belong to it: a SET value keeps them.
  line = withoutLeadingBlanks(readPercents(line));
  const bool quiet = line.starts_with("@");
  if (quiet) line = withoutLeadingBlanks(line.substr(1));
  // A line holding only "@" or blanks does nothing.
  if (line.empty()) return;
  // The echoed text is the line after percent reading and without its "@". A plain "echo off" is
  // still echoed, since the mode changes afterwards.
  if (echoOn_ && !quiet) console_ << osText(line) << '\n';

  const std::size_t wordEnd = std::min(line.find_first_of(kBlanks), line.size());
  const Text word = text::upper(line.substr(0, wordEnd));
  // The tail starts after exactly one blank, so further blanks stay in it. min keeps substr in
  // range when the line has no blank.
  const Text tail = line.substr(std::min(wordEnd + 1, line.size()));
  if (word == "REM") return;
  if (word == "ECHO") return echo(tail);
  if (word == "SET") return set(withoutLeadingBlanks(tail));
  if (word == "DEL") return del(tail);
  if (word == "XCOPY") return xcopy(trimmedBlanks(tail));
  if (word == "OGR2OGR") return ogr2ogr(tail);
  // The message shows the command word in its written case.
  errors_ << "Der Befehl \"" << osText(line.substr(0, wordEnd))
          << "\" ist entweder falsch geschrieben oder konnte nicht gefunden werden.\n";
}

void Interpreter::echo(const Text& tail) {
  const Text mode = text::upper(trimmedBlanks(tail));
  if (mode == "OFF" || mode == "ON") {
    echoOn_ = mode == "ON";
  } else if (mode.empty()) {
    console_ << (echoOn_ ? "ECHO ist eingeschaltet (ON).\n" : "ECHO ist ausgeschaltet (OFF).\n");
  } else {
    // The untrimmed tail is printed, so "echo  hi" prints " hi".
    console_ << osText(tail) << '\n';
  }
}

void Interpreter::set(const Text& tail) {
  // Carets are read before the "=" is looked for, so "A^=B=C" sets A to "B=C".
  const Text assignment = readCarets(tail);
  const std::size_t equals = assignment.find('=');
  if (equals == Text::npos || equals == 0) {
    errors_ << "Die Syntax des Befehls SET " << osText(tail) << " ist falsch.\n";
    return;
  }
  const std::string name = osText(assignment.substr(0, equals));
  const std::string value = osText(assignment.substr(equals + 1));
  // Every entry of that name, in any case, goes, so duplicates vanish before the new entry is
  // appended at the end.
  std::erase_if(environment_, [&](const std::string& entry) {
    const std::size_t at = entry.find('=');
    return at != std::string::npos && text::sameIgnoringCase(entry.substr(0, at), name);
  });
  if (!value.empty()) environment_.push_back(name + "=" + value);
}

void Interpreter::del(const Text& tail) {
  for (const Text& target : splitArguments(tail)) {
    const std::optional<Text> name = nameInCurrentFolder(target);
    if (!name) {
      // A refused target is reported and the next one is still handled.
      errors_ << "Nur Dateien im aktuellen Ordner werden gelöscht: " << osText(target) << '\n';
      continue;
    }
    // Case is ignored here, so "del x.csv" also removes "X.CSV".
    const std::vector<fs::path> files = matchingFiles(".", *name);
    if (files.empty()) errors_ << "Datei nicht gefunden: " << osText(*name) << '\n';
    for (const fs::path& file : files) {
      std::error_code error;
      if (!fs::remove(file, error)) {
        errors_ << "Löschen nicht möglich: " << file.filename().string() << '\n';
      }
    }
  }
}

void Interpreter::xcopy(const Text& tail) {
  // The last blank-separated word is the target, and everything before it, trimmed, is the source.
  const std::size_t targetAt = tail.find_last_of(kBlanks);
  const Text targetText = targetAt == Text::npos ? Text() : tail.substr(targetAt + 1);
  Text source = targetAt == Text::npos ? tail : trimmedBlanks(tail.substr(0, targetAt));
  if (source.size() >= 2 && source.front() == '"' && source.back() == '"') {
    source = source.substr(1, source.size() - 2);
  }
  const std::optional<Text> target = nameInCurrentFolder(targetText);
  const std::size_t targetDot = target ? target->find_last_of('.') : Text::npos;
  if (source.empty() || targetDot == Text::npos || hasWildcard(target->substr(0, targetDot)) ||
      !onlyWildcards(target->substr(targetDot + 1))) {
    errors_ << "Ungültiges Ziel oder ungültige Quelle: " << osText(tail) << '\n';
    return;
  }
  // Only "/" splits off the folder. A "\" stays part of the pattern, and a leading "/" means the
  // root.
  const std::size_t slash = source.find_last_of('/');
  const fs::path folder = slash == Text::npos ? fs::path(".")
                          : slash == 0        ? fs::path("/")
                                              : fs::path(osText(source.substr(0, slash)));
  const Text pattern = slash == Text::npos ? source : source.substr(slash + 1);
  int copied = 0;
  for (const fs::path& file : matchingFiles(folder, pattern, Case::KeptInBase)) {
    // A source file without an extension is copied to the bare base name.
    const fs::path copy = osText(target->substr(0, targetDot)) + extensionOf(file);
    std::error_code error;
    // When the copy does not exist yet, equivalent reports false with an error, and copying goes
    // on.
    if (fs::equivalent(file, copy, error)) {
      errors_ << "Eine Datei kann nicht auf sich selbst kopiert werden: " << copy.string() << '\n';
      continue;
    }
    // A name already there (even a link to elsewhere) is removed first, so
    // the copy never writes through it.
    fs::remove(copy, error);
    if (fs::copy_file(file, copy, error)) {
      ++copied;
    } else {
      errors_ << "Kopieren nicht möglich: " << file.string() << ": " << error.message() << '\n';
    }
  }
  // This is also reported when files matched but none could be copied; the count is printed either
  // way.
  if (copied == 0) errors_ << "Datei nicht gefunden - " << osText(source) << '\n';
  console_ << copied << " Datei(en) kopiert\n";
}

std::string Interpreter::variable(const Text& name) const {
  for (const std::string& entry : environment_) {
    const std::size_t at = entry.find('=');
    // The first entry of that name, in any case, wins. A missing variable gives an empty string,
    // just as an empty value would.
    if (at != std::string::npos && text::sameIgnoringCase(entry.substr(0, at), name)) {
      return entry.substr(at + 1);
    }
  }
  return std::string();
}

std::string Interpreter::findProgram(const std::string& name) const {
  const std::string here = "./" + name;
  // The current folder is tried before PATH.
  if (platform::isExecutable(here)) return here;
  const std::string path = variable("PATH");
  std::size_t start = 0;
  // The "<=" lets the last PATH entry be read, while empty entries, and an empty PATH, are
  // skipped. Example: "/usr/bin::/bin" tries "/usr/bin" and then "/bin".
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string folder = path.substr(start, end - start);
    if (!folder.empty() && platform::isExecutable(folder + "/" + name)) return folder + "/" + name;
    start = end + 1;
  }
  return std::string();
}

void Interpreter::ogr2ogr(const Text& tail) {
  const std::string program = findProgram("ogr2ogr");
  if (program.empty()) {
    errors_ << "Der Befehl \"ogr2ogr\" ist entweder falsch geschrieben oder konnte nicht "
               "gefunden werden.\n";
    converterStatus_ = kConverterNotFound;
    return;
  }
  platform::OsStrings arguments;
  for (const Text& argument : splitArguments(tail)) arguments.push_back(osText(argument));
  // What the batch printed so far comes before what the converter prints.
  console_.flush();
  errors_.flush();
  // The child gets environment_, so variables set by earlier SET lines reach the converter.
  const std::optional<int> status = platform::runAndWait(program, arguments, environment_);
  if (!status) {
    errors_ << "ogr2ogr konnte nicht gestartet werden: " << program << '\n';
  }
  // Each converter line overwrites the status, so the last one run decides it.
  converterStatus_ = status.value_or(kConverterNotStarted);
}

}  // namespace batch
