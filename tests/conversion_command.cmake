# The conversion runs the real batch through tarvik-cmd, in the command's
# own tests and in the real window's.
target_link_libraries(conversion_command_test PRIVATE tarvik_batch)
foreach(test_name conversion_command_test main_window_widgettest)
  add_dependencies(${test_name} tarvik-cmd)
  target_compile_definitions(${test_name} PRIVATE
    TARVIK_COMMAND_INTERPRETER="$<TARGET_FILE:tarvik-cmd>")
endforeach()
