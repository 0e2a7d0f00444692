#include "conversion_batch.h"

#include <cstdio>

#include "line_writer.h"
#include "platform/files.h"
#include "platform/process.h"
#include "point_import.h"
#include "shapefile_records.h"
#include "system_end.h"
#include "table/csv_rows.h"
#include "table/work_table_layout.h"
#include "tarvik_system.h"

namespace batch_text {

namespace {

// Every byte of `value`, with `prefix` put before each byte of `special`.
Text prefixed(const Text& value, std::string_view special, std::string_view prefix) {
  Text result;
  for (const char c : value) {
    if (special.find(c) != std::string_view::npos) result += prefix;
    result += c;
  }
  return result;
}

Text upToLast(const Text& value, std::string_view separators) {
  const std::size_t at = value.find_last_of(separators);
  return at == Text::npos ? Text() : value.substr(0, at);
}

}  // namespace

Text projFolder(const Text& projDb) { return upToLast(projDb, "/\\"); }

Text sourceBase(const Text& source) { return upToLast(source, "."); }

Text escapedForSet(const Text& value) { return prefixed(prefixed(value, "%", "%"), "^&|<>", "^"); }

Text escapedInQuotes(const Text& value) { return prefixed(value, "%", "%"); }

}  // namespace batch_text

namespace {

// A line break inside a path would end the batch line and make the rest of
// the path a command of its own; such a path is not written at all, so the
// batch goes on as without it.
Text onOneLine(const Text& path) {
  return path.find_first_of("\r\n") == Text::npos ? path : Text();
}

}  // namespace

void writeConversionBatch(const RunSettings& settings) {
  const Text projFolder =
      batch_text::escapedForSet(onOneLine(batch_text::projFolder(settings.MPROJDB)));
  const Text sourceBase =
      batch_text::escapedInQuotes(onOneLine(batch_text::sourceBase(settings.MDATEI)));
  LineWriter out;
  out.open("csverzeugen.bat");
  out.plain("@echo off");
  out.line("REM Umbegungsvariable PROJ_PATH setzen");
  out.line("SET PROJ_PATH=" + projFolder);
  out.line("SET PROJ_LIB=" + projFolder);
  out.line("REM Daten aus vorangegangenen Laeufen loeschen");
  out.line("del " + work_table_layout::kConverterOutput);
  const Text& copy = work_table_layout::kSourceCopy;
  out.line("del " + copy + ".???");
  out.line("REM Eingabe-Shapefile kopieren");
  out.line("xcopy \"" + sourceBase + ".???\"  .\\" + copy + ".???");
  out.line("REM CSV-Datei mit ogr2ogr aus Shapefeile erzeugen");
  out.line("ogr2ogr -f \"csv\" " + work_table_layout::kConverterOutput + "  " + copy + ".shp");
  out.plain(" -dialect sqlite ");
  out.plain(
      " -sql \"select segid, startstop AS startstop, round(ST_X(geometry),0) AS x, "
      "round(ST_y(geometry),0) AS y, round(ST_z(geometry),0) AS z, ST_X (ST_Transform "
      "(geometry, 4326)) AS longitude, ST_Y (ST_Transform (geometry, 4326)) AS latitude ");
  out.plain(" from " + copy + "\" -skipfailures -lco SEPARATOR=COMMA -lco CREATE_CSVT=NO ");
  out.line("REM pause");
  out.line("");
  out.close();
}

namespace {

// The rows of the converter's output as the import reads them, and whether
// its last byte ends a line.
struct OutputRows {
  std::optional<std::int64_t> rows;
  bool endsWithLineEnd = false;
};

OutputRows outputRows(const Text& output) {
  OutputRows result;
  const platform::InputFile file = platform::openForReading(output);
  if (!file) return result;
  char last = 0;
  const csv::Source fromFile = csv::fileSource(file.get());
  result.rows = csv::rowCount([&](char* into, std::size_t room) {
    const std::optional<std::size_t> got = fromFile(into, room);
    if (got && *got > 0) last = into[*got - 1];
    return got;
  });
  result.endsWithLineEnd = last == '\n' || last == '\r';
  return result;
}

// True when the converter wrote its whole output. It ends every line, its
// header's included, closes every quoted value and writes one row for every
// record it reads from the copied source, so an output cut short, as by a
// full disk, either stops inside a line or a quoted value or, when the cut
// falls just after a line end, lacks rows; the converter itself may still
// have ended with 0. The rows are counted as the import reads them.
bool outputIsWhole(const Text& output) {
  if (platform::fileSize(output) < 10) return false;
  const OutputRows written = outputRows(output);
  const std::optional<std::int64_t> records =
      recordsTheConverterReads(work_table_layout::kSourceCopy);
  return written.rows && records && written.endsWithLineEnd && *written.rows == 1 + *records;
}

}  // namespace

void FDBFERZEUGEN(TarvikSystem& system) {
  platform::setCurrentFolder(system.settings.MVERZEICHNIS);
  writeConversionBatch(system.settings);
  // The batch ends with the converter's exit status. An interpreter that
  // could not even start has run nothing, so whatever output lies in the
  // folder is an earlier conversion's: that counts as a failed conversion
  // too, as does a converter that failed or whose output was cut short.
  const std::optional<int> status =
      platform::runProgramAndWait(system.osCommandInterpreter, {"csverzeugen.bat"});
  const Text& output = work_table_layout::kConverterOutput;
  if (status != 0 || !outputIsWhole(output)) {
    system.kit.msgInfo("Aufruf von OGR2OGR gescheitert - Daten, Pfad?", "Fehlermeldung");
    FENDE(system);
  }
  importPoints(system);
}
