# Plays a whole game with the bot, headless on the manual clock, and compares its log with the transcript.
#   -DPROGRAM=droppoint -DEXPECTED=autoplay.expected -DWORKDIR=folder [-DCONDITION=NAME to play under one]
#   [-DTOUCH=arrows|wheel|tilt to play by touch on a phone]
#   [-DCAMPAIGN=ON to play the whole story and ten fares]
#   [-DUPDATE=ON to rewrite the transcript]
# The data folder's path is written as DATA; the wall time goes to standard error and is not compared.
include(${CMAKE_CURRENT_LIST_DIR}/../transcript.cmake)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR}/data)
set(condition)
if(CONDITION)
  set(condition --condition ${CONDITION})
endif()
set(touch)
if(TOUCH)
  set(touch --touch ${TOUCH})
endif()
if(CAMPAIGN)
  list(APPEND condition --campaign)
endif()
execute_process(COMMAND ${PROGRAM} --autoplay --headless --seed 7 --now 2026-03-10T18:30:00 ${condition} ${touch}
                        --data-dir ${WORKDIR}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "${WORKDIR}/data" "DATA" out "${out}")
file(WRITE ${WORKDIR}/actual.txt "${out}")
message(STATUS "${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the autoplay exited with ${rc}:\n${out}${err}")
endif()
get_filename_component(checkout ${EXPECTED}/../../.. ABSOLUTE)
check_transcript("the autoplay" "${out}" ${EXPECTED} ${checkout})
