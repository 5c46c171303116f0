# The fuzz build: clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer. Every
# file it compiles is instrumented for coverage; only the fuzz targets get libFuzzer's main.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "the fuzz build needs clang (cmake --preset fuzz picks it)")
endif()
# Assertions stay on (the build type would turn them off): the JSON library's own checks of how it
# is used are part of what the fuzzers look for.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g
                    -UNDEBUG)
add_link_options(-fsanitize=address,undefined)
set(BALLSORT_DESKTOP OFF CACHE BOOL "" FORCE)
set(BALLSORT_BENCH OFF CACHE BOOL "" FORCE)
