/*
 * Checks written GPX files with the external tools xmllint and gpsbabel, run through a shell with
 * popen. Their combined output and exit status are turned into simple answers, and trackPoints
 * reads positions straight from the GPX text without parsing the XML.
 */
#include "gpx_check.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Wraps the value in single quotes for the shell, writing each quote inside it as '\''. For
// example, a'b becomes 'a'\''b'.
Text quoted(const Text& value) {
  Text out = "'";
  for (const char c : value) out += c == '\'' ? Text("'\\''") : Text(1, c);
  return out + "'";
}

// The output of a shell command with its error output, and whether it ended with 0.
Text run(const Text& command, bool& succeeded) {
  Text output;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  // When popen fails, the message is returned and succeeded is left as the caller set it. Both
  // callers preset it to false.
  if (!pipe) return "cannot run " + command;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  succeeded = ::pclose(pipe) == 0;
  return output;
}

}  // namespace

Text gpxSchemaErrors(const Text& file) {
  bool valid = false;
  const Text output =
      run("xmllint --noout --schema " + quoted(TARVIK_SOURCE_DIR "/tests/data/gpx-1.1.xsd") + " " +
              quoted(file),
          valid);
  // A failed check with no output still gives a non-empty complaint, so empty always means valid.
  return valid ? Text() : (output.empty() ? Text("xmllint failed") : output);
}

Text gpsbabelPoints(const Text& file) {
  bool read = false;
  const Text output = run("gpsbabel -i gpx -f " + quoted(file) + " -o csv -F -", read);
  return read ? output : Text();
}

// The offsets 12 and 5 are the lengths of the searched prefixes, so atof starts at the first digit
// and stops at the closing quote. Each lon is searched from its trkpt onwards, so lat must come
// before lon. The next search starts one byte further on, so every trkpt is found once.
std::vector<GpxPoint> trackPoints(const Text& gpx) {
  std::vector<GpxPoint> points;
  for (std::size_t at = gpx.find("<trkpt lat=\""); at != Text::npos;
       at = gpx.find("<trkpt lat=\"", at + 1)) {
    const std::size_t lon = gpx.find("lon=\"", at);
    points.push_back({std::atof(gpx.c_str() + at + 12), std::atof(gpx.c_str() + lon + 5)});
  }
  return points;
}
