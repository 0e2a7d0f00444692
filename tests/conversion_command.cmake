# The conversion runs the real batch through tarvik-cmd.
target_link_libraries(conversion_command_test PRIVATE tarvik_batch)
add_dependencies(conversion_command_test tarvik-cmd)
target_compile_definitions(conversion_command_test PRIVATE
  TARVIK_COMMAND_INTERPRETER="$<TARGET_FILE:tarvik-cmd>")
