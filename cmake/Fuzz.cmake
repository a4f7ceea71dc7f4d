# Fuzzing of the loaders and parsers: targets in tests/fuzz/targets/NAME.cpp, seeds in
# tests/fuzz/corpus/NAME/.
#
# DROPFORT_FUZZ (clang only, in a build dir of its own: scripts/fuzz makes build-fuzz) builds
# every library with coverage for libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer,
# and each target as the fuzzer fuzz_NAME. The default build is not touched: there each target
# becomes replay_NAME, which feeds every seed of its corpus once, as a CTest (tests/fuzz).
option(DROPFORT_FUZZ "Build the libFuzzer targets (clang; use a build dir of its own)" OFF)

if(DROPFORT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "DROPFORT_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
  endif()
  if(DROPFORT_SANITIZE)
    message(FATAL_ERROR "DROPFORT_FUZZ brings its own sanitizers: leave DROPFORT_SANITIZE empty")
  endif()
  # Everything is instrumented, so that coverage inside the engine guides the fuzzer. clang 14
  # cannot emit the function-type check of -fsanitize=undefined for some of our coroutine code
  # ("Cannot represent a difference across sections"), so that one check is left out.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
