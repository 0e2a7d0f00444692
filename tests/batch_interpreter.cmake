# The interpreter's own tests and the runs of the conversion batch need the
# interpreter library, and the runs need tarvik-cmd built.
foreach(test_name batch_interpreter_test batch_run_test batch_step_test)
  if(TARGET ${test_name})
    target_link_libraries(${test_name} PRIVATE tarvik_batch)
    add_dependencies(${test_name} tarvik-cmd)
    target_compile_definitions(${test_name} PRIVATE
      TARVIK_COMMAND_INTERPRETER="$<TARGET_FILE:tarvik-cmd>")
  endif()
endforeach()
