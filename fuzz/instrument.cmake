# The fuzz build: clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer. Every
# library is instrumented for coverage; only the fuzz targets get libFuzzer's main.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "the fuzz build needs clang (cmake --preset fuzz picks it)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g)
add_link_options(-fsanitize=address,undefined)
set(BALLSORT_DESKTOP OFF CACHE BOOL "" FORCE)
set(BALLSORT_BENCH OFF CACHE BOOL "" FORCE)
