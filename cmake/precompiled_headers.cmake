# Most files of the game, its tools and its tests parse the same standard, engine, JSON and test
# headers (two seconds or more a file); parsing them once per target instead makes a fresh build,
# and so `./x test` on a small machine, much cheaper. The fuzz build keeps a plain build: its few
# files are instrumented differently.
set(BALLSORT_PCH_STANDARD <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <set>
  <sstream> <string> <string_view> <unordered_map> <utility> <vector>)
set(BALLSORT_PCH_GAME [["platform/engine.h"]] [["app/game_manager.h"]])
set(BALLSORT_PCH_HOST ${BALLSORT_PCH_GAME} [["engine/engine_host.h"]])
set(BALLSORT_PCH_TEST ${BALLSORT_PCH_HOST} <gtest/gtest.h>)
set(BALLSORT_PCH_GTEST <gtest/gtest.h>)

# ballsort_precompile_headers(KIND TARGET...): KIND is standard, game, host, test (host and GoogleTest)
# or gtest (GoogleTest alone, for tests that run the game as a program).
function(ballsort_precompile_headers kind)
  string(TOUPPER ${kind} kind)
  foreach(target ${ARGN})
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${BALLSORT_PCH_STANDARD} ${BALLSORT_PCH_${kind}})
    endif()
  endforeach()
endfunction()

if(NOT BALLSORT_FUZZ)
  ballsort_precompile_headers(standard ballsort_engine ballsort_solver ballsort_services_core ballsort_assets
    ballsort_desktop_core ballsort_services_io ballsort_gl ballsort_desktop_window ballsort_levelgen)
  ballsort_precompile_headers(game ballsort_game ballsort_script)
  ballsort_precompile_headers(host ballsort_headless ballsort ballsort_web ballsort_sim_host ballsort_sim_drivers ballsort-sim)
  ballsort_precompile_headers(test ballsort_tests ballsort_soak_tests ballsort_services_tests ballsort_desktop_tests
    ballsort_game_pixels_tests ballsort_tutorial_pixels_tests ballsort_layout_tests ballsort_levelgen_tests)
  ballsort_precompile_headers(gtest ballsort_progress_pixels_tests ballsort_ad_pixels_tests)
endif()
