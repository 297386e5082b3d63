# Compiles go through ccache when it is installed (CCACHE_DISABLE=1 at build time turns it off).
# A compile that uses a precompiled header is cached only with the sloppiness pch_defines and
# time_macros (ccache cannot see what the header defines or whether it expands __DATE__/__TIME__),
# added here to what the user's ccache configuration already has; with GCC, -fpch-preprocess lets
# ccache's preprocessor mode hash the precompiled header in place of its text.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  execute_process(COMMAND ${CCACHE_PROGRAM} --get-config sloppiness OUTPUT_VARIABLE ccache_sloppiness
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE "," ";" ccache_sloppiness "${ccache_sloppiness}")
  list(APPEND ccache_sloppiness pch_defines time_macros)
  list(REMOVE_DUPLICATES ccache_sloppiness)
  list(JOIN ccache_sloppiness "," ccache_sloppiness)
  set(ccache_launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${ccache_sloppiness}
                       CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
  add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
endif()
