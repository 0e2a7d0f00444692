# libFuzzer target over the append from comma-separated text and the
# number reading and writing of the work table. Built only with clang and
# TARVIK_FUZZERS=ON; tools/fuzz.sh builds and runs it for a bounded time.
if(TARVIK_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TARVIK_FUZZERS needs clang (CXX=clang++)")
  endif()
  # The engine's own sources, instrumented for coverage with the target.
  file(GLOB TARVIK_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/table/*.cpp)
  list(APPEND TARVIK_FUZZ_SOURCES
       ${PROJECT_SOURCE_DIR}/app/platform/files.cpp
       ${PROJECT_SOURCE_DIR}/app/platform/locked_file.cpp
       ${PROJECT_SOURCE_DIR}/app/number_text.cpp
       ${PROJECT_SOURCE_DIR}/app/text.cpp)
  add_executable(table_fuzzer ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/table_fuzzer.cpp ${TARVIK_FUZZ_SOURCES})
  target_include_directories(table_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/app)
  target_compile_options(table_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_options(table_fuzzer PRIVATE -fsanitize=fuzzer)
endif()
