# The browser build compiles against emscripten's own C and C++ library, so the Debian header-only
# libraries it uses (nlohmann/json, stb) are reached through a folder holding just their own
# directories: adding /usr/include itself would bring the host's C library headers in.
set(BALLSORT_WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${BALLSORT_WEB_HOST_HEADERS})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} not found: install nlohmann-json3-dev and libstb-dev")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${BALLSORT_WEB_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${BALLSORT_WEB_HOST_HEADERS})
set(BALLSORT_STB_INCLUDE_DIR ${BALLSORT_WEB_HOST_HEADERS} CACHE PATH "stb headers" FORCE)

# emscripten's C++ library keeps the coroutine support under std::experimental.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
