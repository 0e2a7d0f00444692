# The conversion runs the real batch through tarvik-cmd.
target_link_libraries(work_file_links_test PRIVATE tarvik_batch)
add_dependencies(work_file_links_test tarvik-cmd)
target_compile_definitions(work_file_links_test PRIVATE
  TARVIK_COMMAND_INTERPRETER="$<TARGET_FILE:tarvik-cmd>")
