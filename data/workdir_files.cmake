# The logo and the help PDF, drawn and typeset at build time by a small Qt
# program (offscreen: the build needs no display).
add_executable(tarvik_make_workdir_files ${CMAKE_CURRENT_SOURCE_DIR}/make_workdir_files.cpp)
target_link_libraries(tarvik_make_workdir_files PRIVATE Qt6::Gui)

set(TARVIK_WORKDIR ${PROJECT_BINARY_DIR}/workdir)
add_custom_command(
  OUTPUT ${TARVIK_WORKDIR}/KBHLOGO.jpg ${TARVIK_WORKDIR}/Tarvik_Hilfe.pdf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVIK_WORKDIR}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:tarvik_make_workdir_files> ${TARVIK_WORKDIR}/KBHLOGO.jpg
          ${CMAKE_CURRENT_SOURCE_DIR}/hilfe.html ${TARVIK_WORKDIR}/Tarvik_Hilfe.pdf
  DEPENDS tarvik_make_workdir_files ${CMAKE_CURRENT_SOURCE_DIR}/hilfe.html
  COMMENT "Drawing KBHLOGO.jpg and typesetting Tarvik_Hilfe.pdf")
add_custom_target(tarvik_workdir_files ALL
  DEPENDS ${TARVIK_WORKDIR}/KBHLOGO.jpg ${TARVIK_WORKDIR}/Tarvik_Hilfe.pdf)
