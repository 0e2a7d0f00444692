# The empty work table "Tarvik.dbf" in the working folder, written by a
# small program over the engine's own file layer.
add_executable(make_work_table ${CMAKE_CURRENT_SOURCE_DIR}/make_work_table.cpp)
target_link_libraries(make_work_table PRIVATE tarvik_core)

set(TARVIK_WORK_TABLE ${PROJECT_BINARY_DIR}/workdir/Tarvik.dbf)
add_custom_command(
  OUTPUT ${TARVIK_WORK_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/workdir
  COMMAND make_work_table ${TARVIK_WORK_TABLE}
  DEPENDS make_work_table
  COMMENT "Writing the empty work table Tarvik.dbf")
add_custom_target(work_table ALL DEPENDS ${TARVIK_WORK_TABLE})
