# Warnings are errors everywhere; the strict set applies to all of our code.
function(vegadrv_strict_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)
endfunction()
