// pipeline_benchmark: one conversion of 100,000 points, side by side: the
// converter call of "csverzeugen.bat" (the real ogr2ogr turning a 3-D point
// shapefile into "Tarvik.csv") against the system's own steps on its output
// (the import, the track step with its GPX file, the elevation profile).
// The points follow a 1,000 km route from the Alps to northern Germany at
// 10 m spacing in a few segments, START at its south end, STOP at its north
// end.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "batch/batch_interpreter.h"
#include "conversion_batch.h"
#include "elevation_profile.h"
#include "fake_kit.h"
#include "platform/files.h"
#include "platform/process.h"
#include "point_import.h"
#include "point_shapefile.h"
#include "table/dbf_file.h"
#include "table/work_table_layout.h"
#include "temp_folder.h"
#include "track_walk.h"

namespace {

constexpr int kPoints = 100000;
constexpr int kSegments = 4;
constexpr double kSpacing = 10;
const Text kProjFolder = "/usr/share/proj";

// The route winds north with curves of a few kilometres on bends of tens of
// kilometres; its heading never turns more than 0.9 rad from north, so it
// never comes back near itself. Heights fall from about 900 m to sea level
// with hills on the way.
std::vector<ShapePoint> routePoints() {
  constexpr double tau = 2 * std::numbers::pi;
  std::vector<ShapePoint> points;
  double x = 480000, y = 5130000;
  for (int i = 0; i < kPoints; ++i) {
    const double s = kSpacing * i;
    const Text mark = i == 0 ? "START" : i == kPoints - 1 ? "STOP" : "";
    const double z = 60 + 800 * (1 - s / (kSpacing * kPoints)) + 120 * std::sin(tau * s / 9000) +
                     40 * std::sin(tau * s / 1700);
    points.push_back({1 + i * kSegments / kPoints, mark, x, y, z});
    const double heading = 0.6 * std::sin(tau * s / 40000) + 0.3 * std::sin(tau * s / 7000);
    x += kSpacing * std::sin(heading);
    y += kSpacing * std::cos(heading);
  }
  return points;
}

platform::OsStrings converterEnvironment() {
  platform::OsStrings environment;
  for (const std::string& entry : platform::environment()) {
    if (!entry.starts_with("PROJ_LIB=") && !entry.starts_with("PROJ_PATH=")) {
      environment.push_back(entry);
    }
  }
  environment.push_back("PROJ_LIB=" + kProjFolder);
  environment.push_back("PROJ_PATH=" + kProjFolder);
  return environment;
}

// The arguments of the converter line of the batch the system writes.
platform::OsStrings converterArguments() {
  RunSettings settings;
  settings.MPROJDB = kProjFolder + "/proj.db";
  writeConversionBatch(settings);
  const Text batchText = platform::readWholeFile("csverzeugen.bat").value_or("");
  const Text command = "\r\nogr2ogr ";
  const std::size_t from = batchText.find(command) + command.size();
  const Text tail = batchText.substr(from, batchText.find("\r\n", from) - from);
  platform::OsStrings arguments;
  for (const Text& argument : batch::splitArguments(tail)) arguments.push_back(argument);
  return arguments;
}

// The converter's working folder: the route as "inputshape", as the batch
// copies the source there, and the converter call.
struct ConverterFolder {
  ConverterFolder() {
    const CurrentFolder inside(folder.root());
    if (!makePointShapefile(folder.path("inputshape.shp"), routePoints())) {
      throw std::runtime_error("no shapefile");
    }
    arguments = converterArguments();
  }
  // Runs the converter once, as the batch does after deleting its output.
  bool convert() const {
    platform::removeFile("Tarvik.csv");
    return platform::runAndWait("/usr/bin/ogr2ogr", arguments, environment) == 0;
  }

  TempFolder folder;
  platform::OsStrings arguments;
  platform::OsStrings environment = converterEnvironment();
};

ConverterFolder& converterFolder() {
  static ConverterFolder folder;
  return folder;
}

// The converter's output for the system's own steps, made once.
const Text& converterOutput() {
  static const Text csv = [] {
    const ConverterFolder& converter = converterFolder();
    const CurrentFolder inside(converter.folder.root());
    if (!converter.convert()) throw std::runtime_error("ogr2ogr failed");
    return platform::readWholeFile("Tarvik.csv").value();
  }();
  return csv;
}

std::int64_t count(const Text& bytes, const Text& what) {
  std::int64_t found = 0;
  for (std::size_t at = bytes.find(what); at != Text::npos; at = bytes.find(what, at + 1)) {
    ++found;
  }
  return found;
}

void BM_Converter(benchmark::State& state) {
  const ConverterFolder& converter = converterFolder();
  const CurrentFolder inside(converter.folder.root());
  for (auto _ : state) {
    if (!converter.convert()) state.SkipWithError("ogr2ogr failed");
  }
  state.counters["rows"] =
      static_cast<double>(count(platform::readWholeFile("Tarvik.csv").value_or(""), "\n") - 1);
}
BENCHMARK(BM_Converter)->Unit(benchmark::kMillisecond)->UseRealTime();

// A working folder with the shipped empty work table and the converter's
// output, and the settings of a conversion.
struct SystemFolder {
  SystemFolder() {
    dbf::createTable("Tarvik.dbf", work_table_layout::fields());
    platform::writeWholeFile("Tarvik.csv", converterOutput());
    system.settings.MVERZEICHNIS = folder.root() + "/";
    system.settings.MAUSDATEI = folder.path("ziel.gpx");
  }

  TempFolder folder;
  CurrentFolder inside{folder.root()};
  FakeKit kit;
  TarvikSystem system{kit};
};

using Step = void (*)(TarvikSystem&);
constexpr Step kSystemSteps[] = {importPoints, FGPXTRACK, FHOEHENPROFIL};

// Times the system's steps from `first` up to before `last`; the steps
// before `first` run once beforehand, so that each finds the table as the
// conversion leaves it.
void BM_SystemSteps(benchmark::State& state, int first, int last) {
  SystemFolder working;
  for (int step = 0; step < first; ++step) kSystemSteps[step](working.system);
  for (auto _ : state) {
    for (int step = first; step < last; ++step) kSystemSteps[step](working.system);
  }
  if (last == 3) {
    state.counters["trackPoints"] =
        static_cast<double>(count(platform::readWholeFile("ziel.gpx").value_or(""), "<trkpt"));
    state.counters["profileRows"] = static_cast<double>(
        count(platform::readWholeFile("hoehenprofil.csv").value_or(""), "\r\n") - 1);
  }
}
BENCHMARK_CAPTURE(BM_SystemSteps, all, 0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SystemSteps, import, 0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SystemSteps, track, 1, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SystemSteps, profile, 2, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
