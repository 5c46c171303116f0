# Most files of the game, its tools and its tests parse the same standard, engine and test headers
# (two seconds or more a file). Each set of them is compiled once per build folder, by a small
# target of its own (ballsort_pch_KIND, an empty file with the set's usage requirements and no
# definitions), and every target of that kind reuses it. gcc takes a precompiled header only where
# the definitions it was made with are defined alike, and says so (-Winvalid-pch) where one does
# not fit: definitions a target adds on top (BALLSORT_TEST_FIXTURES and the like) are fine, as the
# headers never look at them. SDL's flags define _REENTRANT, which the C library's headers do look
# at: the targets that use SDL directly compile their own.
# The fuzz build keeps a plain build: its few files are instrumented differently.
set(BALLSORT_PCH_STANDARD <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <set>
  <sstream> <string> <string_view> <unordered_map> <utility> <vector>)
set(BALLSORT_PCH_GAME ${BALLSORT_PCH_STANDARD} [["platform/engine.h"]] [["app/game_manager.h"]])
set(BALLSORT_PCH_HOST ${BALLSORT_PCH_GAME} [["engine/engine_host.h"]])
set(BALLSORT_PCH_TEST ${BALLSORT_PCH_HOST} <gtest/gtest.h>)
set(BALLSORT_PCH_GTEST ${BALLSORT_PCH_STANDARD} <gtest/gtest.h>)
# What a kind's headers need found: the source folder (through the engine) and GoogleTest.
set(BALLSORT_PCH_STANDARD_USING "")
set(BALLSORT_PCH_GAME_USING ballsort_engine)
set(BALLSORT_PCH_HOST_USING ballsort_engine)
set(BALLSORT_PCH_TEST_USING ballsort_engine GTest::gtest)
set(BALLSORT_PCH_GTEST_USING GTest::gtest)

# ballsort_precompile_headers(KIND TARGET...): KIND is standard, game, host, test (host and
# GoogleTest) or gtest (GoogleTest alone, for tests that run the game as a program). A target that
# is not in this build is passed over; a new target joins the list of its kind.
function(ballsort_precompile_headers kind)
  string(TOUPPER ${kind} set)
  set(targets "")
  foreach(target ${ARGN})
    if(TARGET ${target})
      list(APPEND targets ${target})
    endif()
  endforeach()
  if(NOT targets)
    return()
  endif()
  set(donor ballsort_pch_${kind})
  set(empty ${CMAKE_BINARY_DIR}/precompiled_headers/${kind}.cpp)
  file(CONFIGURE OUTPUT ${empty} CONTENT "// Compiled only to make the ${kind} precompiled headers.\n")
  add_library(${donor} OBJECT ${empty})
  set_target_properties(${donor} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${donor} PRIVATE ${BALLSORT_PCH_${set}_USING})
  target_precompile_headers(${donor} PRIVATE ${BALLSORT_PCH_${set}})
  foreach(target ${targets})
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endforeach()
endfunction()

# ballsort_precompile_headers_apart(KIND TARGET...): each target compiles the set for itself.
function(ballsort_precompile_headers_apart kind)
  string(TOUPPER ${kind} set)
  foreach(target ${ARGN})
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${BALLSORT_PCH_${set}})
    endif()
  endforeach()
endfunction()

if(NOT BALLSORT_FUZZ)
  # The tests found GoogleTest in their own folder; the test sets need it here too.
  if(TARGET ballsort_tests)
    find_package(GTest REQUIRED)
  endif()
  ballsort_precompile_headers(standard ballsort_engine ballsort_solver ballsort_services_core ballsort_assets
    ballsort_desktop_core ballsort_services_io ballsort_gl ballsort_levelgen)
  ballsort_precompile_headers(game ballsort_game ballsort_script)
  ballsort_precompile_headers(host ballsort_headless ballsort_web ballsort_sim_host ballsort_sim_drivers ballsort-sim)
  ballsort_precompile_headers(test ballsort_tests ballsort_soak_tests ballsort_services_tests
    ballsort_game_pixels_tests ballsort_tutorial_pixels_tests ballsort_layout_tests ballsort_levelgen_tests)
  ballsort_precompile_headers(gtest ballsort_pixel_test_support ballsort_progress_pixels_tests ballsort_ad_pixels_tests)
  # The targets that use SDL. The game's window compiles the standard set for itself; the desktop
  # game (two batches) and its desktop tests (one) do without: making the set costs them more than
  # the one or two parses it saves (4 s against 2 s for the game, 4.6 s against 0.6 s for the tests).
  ballsort_precompile_headers_apart(standard ballsort_desktop_window)
endif()
