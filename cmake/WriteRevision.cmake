# cmake -DSOURCE_DIR=... -DOUTPUT=...cpp -P WriteRevision.cmake: writes the source file of the
# revision the program was built from (the short commit name, "-dirty" when tracked files were
# changed, and the commit's date), or empty texts when the source is not a git checkout of its
# own (a tarball, even one unpacked inside another checkout). The file is rewritten only when
# its text changes, so that a build without a new commit recompiles nothing.
set(revision "")
set(date "")
find_program(GIT_PROGRAM git)
if(GIT_PROGRAM)
  execute_process(COMMAND ${GIT_PROGRAM} -C ${SOURCE_DIR} rev-parse --show-toplevel
    OUTPUT_VARIABLE top RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
  endif()
  if(NOT failed AND top STREQUAL source)
    execute_process(COMMAND ${GIT_PROGRAM} -C ${SOURCE_DIR} log -1 --format=%h%n%cs --abbrev=12
      OUTPUT_VARIABLE head RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_PROGRAM} --no-optional-locks -C ${SOURCE_DIR} status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed AND head MATCHES "^([0-9a-f]+)\n([0-9-]+)$")
      set(revision ${CMAKE_MATCH_1})
      set(date ${CMAKE_MATCH_2})
      if(changes)
        string(APPEND revision "-dirty")
      endif()
    endif()
  endif()
endif()
file(CONFIGURE OUTPUT ${OUTPUT} @ONLY CONTENT [[
// The revision of the source, written at build time by cmake/WriteRevision.cmake.
#include "common/Revision.h"

namespace kestramo {

const char* SourceRevision() { return "@revision@"; }
const char* SourceRevisionDate() { return "@date@"; }

}  // namespace kestramo
]])
