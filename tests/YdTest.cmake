# yd_add_test(NAME SOURCES ... LIBS ... [TIMEOUT seconds])
# Builds a Qt Test executable and registers it with CTest, headless.
function(yd_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt5::Test)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# yd_add_fuzz(TARGET DICT file SECONDS s SEEDS files...)
# The libFuzzer target TARGET, a clang project in the folder's fuzz/: a short
# CTest run TARGET_short with a fixed seed, starting from the seed files,
# affordable for every test run, and with YD_FUZZ a build target of its own
# for longer runs.
set(YD_RUN_FUZZ ${CMAKE_CURRENT_LIST_DIR}/run_fuzz.cmake)
find_program(YD_CLANGXX NAMES clang++ clang++-14)
function(yd_add_fuzz target)
  cmake_parse_arguments(F "" "DICT;SECONDS" "SEEDS" ${ARGN})
  # The seed list goes to the script as one argument.
  string(REPLACE ";" "|" seeds "${F_SEEDS}")
  set(args -DCLANGXX=${YD_CLANGXX} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/fuzz
           -DBINARY_DIR=${CMAKE_CURRENT_BINARY_DIR}/fuzz -DTARGET=${target} -DDICT=${F_DICT})
  add_test(NAME ${target}_short
           COMMAND ${CMAKE_COMMAND} ${args} -DSECONDS=${F_SECONDS} -DSEED=1 -DSEEDS=${seeds} -P ${YD_RUN_FUZZ})
  # Alone: building and fuzzing with sanitizers takes every core, which the
  # tests that measure intervals must not share.
  set_tests_properties(${target}_short PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE
                       SKIP_REGULAR_EXPRESSION "fuzz run skipped")
  if(YD_FUZZ)
    add_custom_target(${target} ALL COMMAND ${CMAKE_COMMAND} ${args} -DSECONDS=0 -P ${YD_RUN_FUZZ}
                      VERBATIM)
  endif()
endfunction()
