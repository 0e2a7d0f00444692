// table_benchmark: the import of 100,000 converter rows, and a million
// seek, skip and read calls on 100,000 records in index order.

#include <benchmark/benchmark.h>

#include "fake_kit.h"
#include "platform/files.h"
#include "point_import.h"
#include "table/dbf_file.h"
#include "table/work_table_layout.h"
#include "temp_folder.h"

namespace {

constexpr int kRows = 100000;
constexpr int kSegments = 1000;

Text converterOutput() {
  Text csv = "segid,startstop,x,y,z,lon,lat\r\n";
  for (int row = 0; row < kRows; ++row) {
    const Text mark = row == 0 ? "START" : row == kRows - 1 ? "STOP" : "";
    csv += std::to_string(row % kSegments + 1) + "," + mark + "," +
           std::to_string(500000 + row) + "," + std::to_string(5400000 + row * 3) + "," +
           std::to_string(200 + row % 700) + ",13." + std::to_string(100000 + row) + ",52." +
           std::to_string(300000 + row) + "\r\n";
  }
  return csv;
}

// A working folder with the work table and the converter output.
struct WorkingFolder {
  WorkingFolder() {
    dbf::createTable("Tarvik.dbf", work_table_layout::fields());
    platform::writeWholeFile("Tarvik.csv", converterOutput());
  }
  // The table after the import, open again.
  WorkTable& imported() {
    importPoints(system);
    system.table.open("Tarvik");
    return system.table;
  }

  TempFolder folder;
  CurrentFolder inFolder{folder.root()};
  FakeKit kit;
  TarvikSystem system{kit};
};

void BM_Import(benchmark::State& state) {
  WorkingFolder working;
  for (auto _ : state) importPoints(working.system);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

// One million calls: per segment a seek, then for each of its records three
// reads by position and a skip.
void BM_SeekSkipRead(benchmark::State& state) {
  WorkingFolder working;
  WorkTable& table = working.imported();
  table.buildIndex("reihenfolge", "segid");
  const int segid = table.fieldIndex("SEGID");
  const int x = table.fieldIndex("X");
  const int anzahl = table.fieldIndex("ANZAHL");
  std::int64_t calls = 0;
  for (auto _ : state) {
    calls = 0;
    double sum = 0;
    for (int segment = 1; calls < 1000000; segment = segment % kSegments + 1) {
      table.seek(static_cast<double>(segment));
      ++calls;
      for (; !table.eof() && table.number(segid) == segment; table.skip()) {
        sum += table.number(x) + table.number(anzahl);
        calls += 4;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * calls);
  table.close();
}
BENCHMARK(BM_SeekSkipRead)->Unit(benchmark::kMillisecond);

// Writing the walk's three fields of every record.
void BM_WriteFields(benchmark::State& state) {
  WorkingFolder working;
  WorkTable& table = working.imported();
  for (auto _ : state) {
    for (table.goTop(); !table.eof(); table.skip()) {
      table.write(7, 1);
      table.write(8, static_cast<double>(table.recordNumber()));
      table.write(9, 12.345);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows * 3);
  table.close();
}
BENCHMARK(BM_WriteFields)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
