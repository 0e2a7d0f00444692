// pipeline_benchmark: conversions side by side with the converter call of
// "csverzeugen.bat" (the real ogr2ogr turning a 3-D point shapefile into
// "Tarvik.csv"):
// - BM_Converter and BM_SystemSteps: 100,000 points, the converter against
//   the system's own steps on its output (the import, the track step with
//   its GPX file, the elevation profile), each timed on its own;
// - BM_SourceCheck: the check of the source's coordinate system before the
//   batch, on the same shapefile;
// - BM_Conversion: the whole conversion of FUMWANDLUNG, batch and converter
//   included, at 100,000 and 1,000,000 points, with the converter's time
//   and the system's own time of the same run.
// The points follow a route north at 10 m spacing in a few segments, START
// at its south end, STOP at its north end.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>

#include "batch/batch_interpreter.h"
#include "conversion_batch.h"
#include "conversion_command.h"
#include "elevation_profile.h"
#include "fake_kit.h"
#include "platform/files.h"
#include "platform/process.h"
#include "point_import.h"
#include "point_shapefile.h"
#include "source_crs.h"
#include "table/dbf_file.h"
#include "table/work_table_layout.h"
#include "temp_folder.h"
#include "track_walk.h"

namespace {

constexpr int kPoints = 100000;
constexpr int kSegments = 4;
constexpr double kSpacing = 10;
const Text kProjFolder = "/usr/share/proj";
const Text kProjDb = kProjFolder + "/proj.db";

// The route winds north with curves of a few kilometres on bends of tens of
// kilometres; its heading never turns more than 0.9 rad from north, so it
// never comes back near itself. Heights fall from about 900 m to sea level
// with hills on the way.
std::vector<ShapePoint> routePoints(int count = kPoints) {
  constexpr double tau = 2 * std::numbers::pi;
  std::vector<ShapePoint> points;
  double x = 480000, y = 5130000;
  for (int i = 0; i < count; ++i) {
    const double s = kSpacing * i;
    const Text mark = i == 0 ? "START" : i == count - 1 ? "STOP" : "";
    const double z = 60 + 800 * (1 - s / (kSpacing * count)) + 120 * std::sin(tau * s / 9000) +
                     40 * std::sin(tau * s / 1700);
    points.push_back(
        {1 + static_cast<int>(static_cast<long long>(i) * kSegments / count), mark, x, y, z});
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
  settings.MPROJDB = kProjDb;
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
constexpr Step kSystemSteps[] = {
    importPoints, [](TarvikSystem& system) { FGPXTRACK(system); }, FHOEHENPROFIL};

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

// PROJ reads the route's .prj with the proj.db the converter is given, and
// gives the scale at the corners and the centre of its extent.
void BM_SourceCheck(benchmark::State& state) {
  const Text source = converterFolder().folder.path("inputshape.shp");
  for (auto _ : state) {
    const source_crs::Judgement judgement = source_crs::ofSource(source, kProjDb);
    if (!judgement.scaleDeparture) state.SkipWithError("no scale");
  }
}
BENCHMARK(BM_SourceCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak resident size of this process since the last reset, in bytes.
double peakMemory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return 1024 * std::stod(line.substr(6));
  return 0;
}

void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// An ogr2ogr in the working folder, found there before the one on the
// search path, that runs the real one and leaves its wall-clock time in
// nanoseconds in "converter.ns".
const char* const kTimedConverter =
    "#!/bin/sh\n"
    "start=$(date +%s%N)\n"
    "/usr/bin/ogr2ogr \"$@\"\n"
    "status=$?\n"
    "echo $(($(date +%s%N) - start)) > converter.ns\n"
    "exit $status\n";

// A working folder with the shipped empty work table, the timed converter,
// and the settings of a conversion of a route of `points` points.
struct ConversionFolder {
  explicit ConversionFolder(int points) {
    if (!makePointShapefile(sources.path("route.shp"), routePoints(points)))
      throw std::runtime_error("no shapefile");
    dbf::createTable("Tarvik.dbf", work_table_layout::fields());
    platform::writeWholeFile("ogr2ogr", kTimedConverter);
    std::filesystem::permissions("ogr2ogr", std::filesystem::perms::owner_all);
    system.osCommandInterpreter = TARVIK_COMMAND_INTERPRETER;
    system.settings.MVERZEICHNIS = folder.root() + "/";
    system.settings.MPROJDB = kProjDb;
    system.settings.MDATEI = sources.path("route.shp");
    system.settings.MAUSDATEI = folder.path("ziel.gpx");
  }

  double converterSeconds() const {
    return std::stod(platform::readWholeFile("converter.ns").value_or("0")) / 1e9;
  }

  TempFolder sources, folder;
  CurrentFolder inside{folder.root()};
  FakeKit kit;
  TarvikSystem system{kit};
};

// The whole conversion as the menu starts it: the batch with the real
// converter, the import, the checks, the track and the profile. The own
// time is the conversion's wall-clock time less the converter's. A first
// conversion, not timed, leaves its points in the work table, as every
// conversion but the very first finds it.
void BM_Conversion(benchmark::State& state) {
  ConversionFolder working(static_cast<int>(state.range(0)));
  FUMWANDLUNG(working.system);
  working.kit.boxes.clear();
  double converter = 0, own = 0, peak = 0;
  for (auto _ : state) {
    resetPeakMemory();
    const auto start = std::chrono::steady_clock::now();
    FUMWANDLUNG(working.system);
    const std::chrono::duration<double> whole = std::chrono::steady_clock::now() - start;
    peak = std::max(peak, peakMemory());
    if (working.kit.boxes.size() != 1 || working.kit.boxes[0].title != "Fertigmeldung")
      state.SkipWithError("the conversion did not finish");
    working.kit.boxes.clear();
    const double converterRun = working.converterSeconds();
    converter += converterRun;
    own += whole.count() - converterRun;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["converter_s"] = converter / runs;
  state.counters["own_s"] = own / runs;
  state.counters["own_share"] = own / converter;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["trackPoints"] =
      static_cast<double>(count(platform::readWholeFile("ziel.gpx").value_or(""), "<trkpt"));
}
BENCHMARK(BM_Conversion)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
