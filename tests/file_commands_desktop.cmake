# The help command once more in an X session, where Qt hands files to the
# desktop's opener (the offscreen platform has none and skips the test).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME RealFileCommands.HelpAtTheRootReachesTheOpenerAsALocalFile.InXSession
           COMMAND ${XVFB_RUN} -a $<TARGET_FILE:file_commands_widgettest>
                   --gtest_filter=RealFileCommands.HelpAtTheRootReachesTheOpenerAsALocalFile)
  set_tests_properties(RealFileCommands.HelpAtTheRootReachesTheOpenerAsALocalFile.InXSession
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 120)
endif()
