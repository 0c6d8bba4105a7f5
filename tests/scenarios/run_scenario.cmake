# Runs one scenario file through the real program and compares standard output with its transcript.
#   -DPROGRAM=droppoint -DSCENARIO=path/NAME.txt -DWORKDIR=folder [-DUPDATE=ON]
# A scenario may start with lines
#   # setup: OTHER.txt        run OTHER.txt first on the same data folder (its output is not compared)
#   # args: --now 2026-12-24T09:00:00 --seed 7
# The transcript is NAME.expected beside it; the data folder's path is written as DATA in both. With UPDATE
# the run's output becomes the transcript instead (scripts/update_transcripts.sh).
include(${CMAKE_CURRENT_LIST_DIR}/../transcript.cmake)
get_filename_component(dir ${SCENARIO} DIRECTORY)
get_filename_component(name ${SCENARIO} NAME_WE)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR}/data)
file(STRINGS ${SCENARIO} header REGEX "^# (setup|args):")

set(args "")
set(setups "")
foreach(line ${header})
  if(line MATCHES "^# setup: *(.+)$")
    list(APPEND setups ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# args: *(.+)$")
    separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND args ${extra})
  endif()
endforeach()

foreach(setup ${setups})
  execute_process(COMMAND ${PROGRAM} --headless --scenario ${dir}/${setup} --data-dir ${WORKDIR}/data
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "setup scenario ${setup} failed (${rc}): ${err}")
  endif()
endforeach()

execute_process(COMMAND ${PROGRAM} --headless --scenario ${SCENARIO} --data-dir ${WORKDIR}/data ${args}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "${WORKDIR}/data" "DATA" out "${out}")
file(WRITE ${WORKDIR}/actual.txt "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${name} exited with ${rc}: ${err}")
endif()
# A transcript must read the same on every machine.
get_filename_component(checkout ${dir}/../.. ABSOLUTE)
check_transcript("scenario ${name}" "${out}" ${dir}/${name}.expected ${checkout})
