# Timings of the track step: the scanning walk against the fast walk on
# point sets of 1,000 to 1,000,000 points, one and 100 segments, and a stall.
if(TARVIK_BENCHMARKS)
  find_package(benchmark REQUIRED)
  add_executable(walk_benchmark ${CMAKE_CURRENT_SOURCE_DIR}/walk_benchmark.cpp)
  target_link_libraries(walk_benchmark PRIVATE tarvik_test_support benchmark::benchmark)
  # Its work tables are copies of the one the build ships.
  add_dependencies(walk_benchmark work_table)
endif()
