# Timings of conversions: the converter call of the batch (the real ogr2ogr)
# against the system's own steps; the whole conversion runs the batch
# through tarvik-cmd.
if(TARVIK_BENCHMARKS)
  find_package(benchmark REQUIRED)
  add_executable(pipeline_benchmark ${CMAKE_CURRENT_SOURCE_DIR}/pipeline_benchmark.cpp)
  target_link_libraries(pipeline_benchmark PRIVATE tarvik_test_support tarvik_batch
                        benchmark::benchmark)
  add_dependencies(pipeline_benchmark tarvik-cmd)
  target_compile_definitions(pipeline_benchmark PRIVATE
    TARVIK_COMMAND_INTERPRETER="$<TARGET_FILE:tarvik-cmd>")
endif()
