# Builds a fuzz target (a project of its own in SOURCE_DIR) with clang and,
# unless SECONDS is 0, runs it for that long with a fixed seed, from the seed
# files SEEDS (separated by "|") and with the dictionary DICT when given.
# cmake -DCLANGXX=... -DSOURCE_DIR=... -DBINARY_DIR=... -DTARGET=... [-DDICT=...]
#       -DSECONDS=15 -DSEED=1 [-DSEEDS=a|b] -P run_fuzz.cmake
if(NOT CLANGXX OR NOT EXISTS "${CLANGXX}")
  message("clang++ not found: fuzz run skipped")
  return()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
                        -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Configuring the fuzz target failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} -j2 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Building the fuzz target failed")
endif()

if(SECONDS EQUAL 0)
  return()
endif()

set(corpus ${BINARY_DIR}/corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus})
string(REPLACE "|" ";" seeds "${SEEDS}")
foreach(seed ${seeds})
  file(COPY ${seed} DESTINATION ${corpus})
endforeach()
set(dict_arg)
if(DICT)
  set(dict_arg -dict=${DICT})
endif()
execute_process(COMMAND ${BINARY_DIR}/${TARGET} -seed=${SEED} -max_total_time=${SECONDS}
                        ${dict_arg} -print_final_stats=1 ${corpus}
                WORKING_DIRECTORY ${BINARY_DIR}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The fuzz run found a fault (exit ${result}); the crashing input is in ${BINARY_DIR}")
endif()
