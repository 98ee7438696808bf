# tamlo_sanitizers, an interface target that tamlo_options carries to every target of the project.
#
# TAMLO_SANITIZE builds with AddressSanitizer and UndefinedBehaviorSanitizer, with every report
# fatal, so that a test run in that tree fails on the first fault either of them finds.
option(TAMLO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# TAMLO_FUZZ (clang only) builds the libFuzzer target under fuzz/. Every target is instrumented for
# coverage and built with both sanitizers, so the fuzzer is guided by the engine's own branches and
# stops at the first fault; only the fuzzer itself links libFuzzer's main.
option(TAMLO_FUZZ "Build the libFuzzer target (needs clang)" OFF)

add_library(tamlo_sanitizers INTERFACE)

if(TAMLO_SANITIZE)
  set(tamlo_sanitizer_flags
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(tamlo_sanitizers INTERFACE ${tamlo_sanitizer_flags})
  target_link_options(tamlo_sanitizers INTERFACE ${tamlo_sanitizer_flags})
endif()

if(TAMLO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TAMLO_FUZZ needs clang: configure with CXX=clang++ (the preset fuzz does)")
  endif()
  target_compile_options(tamlo_sanitizers INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(tamlo_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
