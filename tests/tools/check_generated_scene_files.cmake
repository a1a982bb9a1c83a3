# Runs a scene generator (tools/TOOL) into a scratch folder and checks that the
# checked-in scenes and parts are exactly what it writes, and that no part file
# in assets/scenes/PARTS is left over that it no longer writes.
# Needs -DPYTHON=... -DSOURCE_DIR=... -DSCRATCH=... -DTOOL=... -DPARTS=... -DWHAT=...
cmake_minimum_required(VERSION 3.25)
if(NOT PYTHON)
  message(FATAL_ERROR "python3 not found: scripts/packages.sh installs it")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(
  COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/${TOOL}" --out "${SCRATCH}"
  RESULT_VARIABLE run_result OUTPUT_QUIET ERROR_VARIABLE run_error)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "tools/${TOOL} failed: ${run_error}")
endif()

set(scenes "${SOURCE_DIR}/assets/scenes")
file(GLOB_RECURSE written RELATIVE "${SCRATCH}" "${SCRATCH}/*.json")
file(GLOB checked_in_parts RELATIVE "${scenes}" "${scenes}/${PARTS}/*.json")
set(problems "")
foreach(file IN LISTS written)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SCRATCH}/${file}" "${scenes}/${file}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    string(APPEND problems "  assets/scenes/${file} is not what the tool writes\n")
  endif()
endforeach()
foreach(file IN LISTS checked_in_parts)
  if(NOT file IN_LIST written)
    string(APPEND problems "  assets/scenes/${file} is not written by the tool\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "the ${WHAT} files differ from tools/${TOOL}'s output "
                      "(run it and commit what it writes):\n${problems}")
endif()
list(LENGTH written count)
message(STATUS "the ${WHAT}'s ${count} files are what tools/${TOOL} writes")
