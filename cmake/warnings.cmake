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

# GCC 12 at -O3 warns of overlapping copies inside std::string's own
# concatenation (-Wrestrict) where there are none, a fault of that compiler
# fixed in GCC 13; with -Werror that would stop a Release build on ordinary
# string code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
