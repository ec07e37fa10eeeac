# LINTARA_SANITIZE builds every target with AddressSanitizer and UndefinedBehaviorSanitizer.
# LINTARA_BUILD_FUZZ builds the libFuzzer targets of fuzz/ (clang only) and instruments the
# whole tree for them; it implies LINTARA_SANITIZE.
option(LINTARA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LINTARA_BUILD_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(LINTARA_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LINTARA_BUILD_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  set(LINTARA_SANITIZE ON CACHE BOOL "" FORCE)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(LINTARA_SANITIZE)
  # Frame pointers keep the reports' stacks whole; halting on the first finding is the run's
  # UBSAN_OPTIONS=halt_on_error=1 (scripts/ci.sh, scripts/fuzz.sh), so that known findings can
  # still be suppressed there by name.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
