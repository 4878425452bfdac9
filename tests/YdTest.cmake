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
  yd_isolate_directory()
endfunction()

# Every test of a folder that uses these functions, however it was added, runs
# with a temporary folder of its own (TMPDIR, made by the test yd_test_folders
# before it runs): what a test or the program under it writes there (logs,
# Qt's runtime folder, temporary files) stays in build/test-tmp/NAME, never in
# the user's temporary folder. A sanitizer build stretches the timeouts and
# hands the tests its suppressions.
set(YD_TEST_TMP ${CMAKE_BINARY_DIR}/test-tmp)
set(YD_SANITIZER_ENV)
if(YD_SANITIZE)
  set(YD_SANITIZER_ENV "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0"
                       "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

function(yd_isolate_directory)
  get_property(done DIRECTORY PROPERTY YD_ISOLATED)
  if(NOT done)
    set_property(DIRECTORY PROPERTY YD_ISOLATED TRUE)
    # At the end of the folder's CMakeLists.txt, when all its tests exist.
    cmake_language(DEFER CALL yd_isolate_tests)
  endif()
endfunction()

function(yd_isolate_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    set(folder ${YD_TEST_TMP}/${test})
    set_property(GLOBAL APPEND PROPERTY YD_TEST_FOLDERS ${folder})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT TMPDIR=${folder} ${YD_SANITIZER_ENV})
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED yd_test_folders)
    get_test_property(${test} TIMEOUT timeout)
    if(YD_SANITIZE AND timeout)
      math(EXPR timeout "${timeout} * 3")
      set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout})
    endif()
  endforeach()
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
  # tests that measure intervals must not share. The deadline leaves room for
  # the build on a busy machine.
  set_tests_properties(${target}_short PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE
                       SKIP_REGULAR_EXPRESSION "fuzz run skipped")
  yd_isolate_directory()
  if(YD_FUZZ)
    add_custom_target(${target} ALL COMMAND ${CMAKE_COMMAND} ${args} -DSECONDS=0 -P ${YD_RUN_FUZZ}
                      VERBATIM)
  endif()
endfunction()
