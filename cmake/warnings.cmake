# The strict set of warnings applies to all of our code. They are errors
# with VEGADRV_WERROR, as the presets and CI build; a packager's build with
# another compiler keeps them as warnings.
set(VEGADRV_WERROR_FLAG)
if(VEGADRV_WERROR)
  set(VEGADRV_WERROR_FLAG -Werror)
endif()

function(vegadrv_strict_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion ${VEGADRV_WERROR_FLAG})
endfunction()
