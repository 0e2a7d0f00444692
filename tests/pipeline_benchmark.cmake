# Timings of one conversion of 100,000 points: the converter call of the
# batch (the real ogr2ogr) against the system's own steps on its output.
if(TARVIK_BENCHMARKS)
  find_package(benchmark REQUIRED)
  add_executable(pipeline_benchmark ${CMAKE_CURRENT_SOURCE_DIR}/pipeline_benchmark.cpp)
  target_link_libraries(pipeline_benchmark PRIVATE tarvik_test_support tarvik_batch
                        benchmark::benchmark)
endif()
