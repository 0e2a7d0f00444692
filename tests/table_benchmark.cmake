# Timings of the work table: the import, and the moves and reads of the
# ordering walk.
if(TARVIK_BENCHMARKS)
  find_package(benchmark REQUIRED)
  add_executable(table_benchmark ${CMAKE_CURRENT_SOURCE_DIR}/table_benchmark.cpp)
  target_link_libraries(table_benchmark PRIVATE tarvik_test_support benchmark::benchmark)
endif()
