# Writes docs/entries.md from the command's own table:
#   cmake -DVEGADRV=<the vegadrv command> -DOUTPUT=<docs/entries.md> -P cmake/write_entries_doc.cmake
# The EntriesDoc test fails when the committed file is not what this writes.
execute_process(COMMAND ${VEGADRV} entries --markdown OUTPUT_VARIABLE text RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${VEGADRV} entries --markdown failed: ${result}")
endif()
file(WRITE ${OUTPUT} "${text}")
message(STATUS "wrote ${OUTPUT}")
