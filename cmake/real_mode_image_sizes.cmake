# Prints the 16-bit image's segment sizes as its link produced them, beside
# the native build's layout. The data ends where the stack starts: the line
# printed at the DOS prompt, the file's last bytes, is the stack's bottom. Run by the image's link step:
#   cmake -DNM=nm -DELF=vegadrv16.elf -DIMAGE=vegadrv.exe -P real_mode_image_sizes.cmake

execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list the symbols of ${ELF}")
endif()

function(symbol_value name out)
  if(NOT symbols MATCHES "([0-9a-fA-F]+) [A-Za-z] ${name}\n")
    message(FATAL_ERROR "${ELF} has no symbol ${name}")
  endif()
  math(EXPR value "0x${CMAKE_MATCH_1}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

symbol_value(vegadrv16_code_end code)
symbol_value(vegadrv16_data_paragraph data_paragraph)
symbol_value(vegadrv16_stack_bottom data)
symbol_value(vegadrv16_data_bytes data_segment)
symbol_value(vegadrv16_resident resident)
symbol_value(vegadrv16_code_budget code_budget)
symbol_value(vegadrv16_resident_budget resident_budget)
file(SIZE ${IMAGE} file_bytes)

math(EXPR data_paragraph_hex "${data_paragraph}" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR resident_hex "${resident}" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR resident_bytes "${resident} * 16")
math(EXPR resident_budget_hex "${resident_budget}" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR stack "${data_segment} - ${data}")
message("vegadrv.exe: ${file_bytes} bytes; code ${code} bytes, data at paragraph ${data_paragraph_hex}, "
  "data ${data} bytes and ${stack} of stack, resident ${resident_hex} paragraphs (${resident_bytes} bytes); "
  "the budget: code ${code_budget} bytes, resident ${resident_budget_hex}; "
  "the native layout: code 13824 bytes, data at 0x360, 5632 bytes, resident 0x4C2 (19488 bytes)")
