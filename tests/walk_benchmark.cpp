// walk_benchmark: the whole track step (table, index, walk, GPX file, copy)
// with the scanning walk and with the fast walk. Arguments: points, segments.
// The points lie about 10 m apart on average, segments mixed over one area.
// The stall case has its START point alone, 20 km from all the others.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>

#include "random_points.h"
#include "reference_walk.h"
#include "track_walk.h"

namespace {

void run(benchmark::State& state, const std::vector<WalkPoint>& points,
         bool (*trackStep)(TarvikSystem&)) {
  WalkFolder folder;
  folder.writeTable(points);
  for (auto _ : state) trackStep(folder.system);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["maxRSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

std::vector<WalkPoint> spread(const benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  return spreadPoints(42, count, static_cast<int>(state.range(1)), 10 * std::sqrt(count));
}

std::vector<WalkPoint> stalled(const benchmark::State& state) {
  std::vector<WalkPoint> points = spread(state);
  points.front() = {"0", "START", -20000, -20000, 100};
  return points;
}

void BM_ScanWalk(benchmark::State& state) { run(state, spread(state), referenceTrackStep); }
void BM_FastWalk(benchmark::State& state) { run(state, spread(state), FGPXTRACK); }
void BM_ScanWalkStall(benchmark::State& state) { run(state, stalled(state), referenceTrackStep); }
void BM_FastWalkStall(benchmark::State& state) { run(state, stalled(state), FGPXTRACK); }

BENCHMARK(BM_ScanWalk)
    ->Args({1000, 1})
    ->Args({1000, 100})
    ->Args({10000, 1})
    ->Args({10000, 100})
    ->Unit(benchmark::kMillisecond);
// A single run each: the scanning walk grows with the square of the points.
BENCHMARK(BM_ScanWalk)
    ->Args({100000, 100})
    ->Args({100000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ScanWalkStall)->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastWalk)
    ->Args({1000, 1})
    ->Args({1000, 100})
    ->Args({10000, 1})
    ->Args({10000, 100})
    ->Args({100000, 1})
    ->Args({100000, 100})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastWalk)
    ->Args({1000000, 1})
    ->Args({1000000, 100})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_FastWalkStall)
    ->Args({10000, 1})
    ->Args({1000000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
