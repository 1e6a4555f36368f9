# Warnings are errors everywhere; the strict set applies to all of our code.
function(vegadrv_strict_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)
  # clang (the fuzz build) also flags a character literal used as an index,
  # which the font tables do on purpose: table[' '] is the space's entry.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wno-char-subscripts)
  endif()
endfunction()
