# TAMLO_SANITIZE builds every target with AddressSanitizer and UndefinedBehaviorSanitizer, with every
# report fatal, so that a test run in that tree fails on the first fault either of them finds.
option(TAMLO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TAMLO_SANITIZE)
  set(TAMLO_SANITIZER_FLAGS
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${TAMLO_SANITIZER_FLAGS})
  add_link_options(${TAMLO_SANITIZER_FLAGS})
endif()

# TAMLO_FUZZ (clang only) builds the libFuzzer target under fuzz/. Every target is instrumented for
# coverage and built with both sanitizers, so the fuzzer is guided by the engine's own branches and
# stops at the first fault; only the fuzzer itself links libFuzzer's main.
option(TAMLO_FUZZ "Build the libFuzzer target (needs clang)" OFF)

if(TAMLO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TAMLO_FUZZ needs clang: configure with CXX=clang++")
  endif()
  set(TAMLO_FUZZ_FLAGS
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${TAMLO_FUZZ_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
