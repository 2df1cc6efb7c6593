# Files that a program writes about itself at build time, from the same source as its --help:
# its manual page and its shell completion.

# kestramo_manual_page(TARGET): TARGET --help-man written as TARGET.1.gz in the target's build
# folder and installed in section 1 of the manual.
function(kestramo_manual_page target)
  # A cross build cannot run the program it builds.
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DOPTION=--help-man -DOUTPUT=${page} -DGZIP=ON
            -P ${PROJECT_SOURCE_DIR}/cmake/WriteProgramOutput.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/WriteProgramOutput.cmake
    COMMENT "Writing the manual page ${target}.1"
    VERBATIM)
  add_custom_target(${target}_manual_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# kestramo_bash_completion(TARGET): TARGET --bash-completion written in the target's build
# folder and installed where bash-completion loads it when TARGET is completed.
function(kestramo_bash_completion target)
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/completion/${target})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/completion)
  add_custom_command(OUTPUT ${script}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DOPTION=--bash-completion -DOUTPUT=${script}
            -P ${PROJECT_SOURCE_DIR}/cmake/WriteProgramOutput.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/WriteProgramOutput.cmake
    COMMENT "Writing the bash completion of ${target}"
    VERBATIM)
  add_custom_target(${target}_bash_completion ALL DEPENDS ${script})
  install(FILES ${script} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endfunction()
