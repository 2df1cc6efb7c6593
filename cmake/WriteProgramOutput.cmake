# cmake -DPROGRAM=... -DOPTION=... -DOUTPUT=... [-DGZIP=ON] -P WriteProgramOutput.cmake: writes
# what the program prints for the option to OUTPUT, and with GZIP compresses it to OUTPUT.gz
# as Debian wants manual pages (best compression, no name or time stamp in the header).
execute_process(COMMAND ${PROGRAM} ${OPTION} OUTPUT_FILE ${OUTPUT}.new RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "${PROGRAM} ${OPTION} failed: ${failed}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
if(GZIP)
  execute_process(COMMAND gzip -9 -n -c ${OUTPUT} OUTPUT_FILE ${OUTPUT}.gz RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${OUTPUT} failed: ${failed}")
  endif()
endif()
