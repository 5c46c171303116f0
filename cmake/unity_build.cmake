# The presets build in batches (CMAKE_UNITY_BUILD): up to eight sources of a target compiled as one
# file. Most of a file's compile time goes to generating the same inline code of the standard
# library, JSON and GoogleTest templates that its neighbours generate too; a batch generates it once.
# Files of one batch share one translation unit, so two files of a target that both define a helper
# of the same name in an unnamed namespace clash there. Such a file is compiled on its own: it is
# named below with its target. A target that is not in this build is passed over.
#
# ballsort_compile_alone(TARGET FILE...): FILE relative to the source folder.
function(ballsort_compile_alone target)
  if(NOT TARGET ${target})
    return()
  endif()
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# A local setActive() each.
ballsort_compile_alone(ballsort_game src/services/ad_overlay.cpp src/app/game_manager_startup.cpp)
# A local shape() (catalogue_scene.cpp has its own) and a local kPi.
ballsort_compile_alone(ballsort_game src/content/debug_scene.cpp src/content/meshes.cpp)
# Local number() and vec() for the JSON dump, as in state_dump.cpp.
ballsort_compile_alone(ballsort_sim_host tools/sim/state_dump_presentation.cpp tools/sim/state_dump_progress.cpp)
# A local wallClockMs() each, once the network services share a folder with the analytics queue.
ballsort_compile_alone(ballsort_services_io src/backends/native/remote_config_service.cpp)
# A local label() beside the ui builders of the same name.
ballsort_compile_alone(ballsort_game src/content/assist_screens.cpp)
