# One static library per module of src/. A module's headers are reached as "module/Name.h"
# only by the targets that link the module: each module gets an include folder of its own in
# the build tree, holding links to its headers, so a header of a module that a target does
# not link cannot be found and a wrong include fails to build.

# kestramo_module(TARGET [SOURCES...]): a static library of the sources of the calling
# folder; its headers (the calling folder's *.h) become reachable as "<folder>/<Name>.h",
# <folder> being the calling folder relative to src/.
function(kestramo_module target)
  add_library(${target} STATIC ${ARGN})
  kestramo_expose_headers(${target})
  if(KESTRAMO_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# kestramo_expose_headers(TARGET): the include folder of TARGET with links to the headers of
# the calling folder.
function(kestramo_expose_headers target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root}/${folder})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
