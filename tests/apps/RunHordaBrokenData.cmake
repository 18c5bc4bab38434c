cmake_minimum_required(VERSION 3.25)
# Runs horda on a copy of the assets whose build list holds a number no double can hold:
# the game must refuse the file with its name and exit 3, not die of the JSON library's throw.
set(ENV{ALSOFT_DRIVERS} null)
set(ENV{SDL_AUDIODRIVER} dummy)
file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
file(WRITE ${WORK}/assets/scenes/build.json "{\"scenes\": [1e309]}")
set(ENV{HORDA_ASSET_DIR} ${WORK}/assets)
execute_process(
  COMMAND ${HORDA} --data-dir ${WORK}/data --headless --frames 1
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
file(REMOVE_RECURSE ${WORK})
set(expected "scenes/build.json: /scenes/0: number 1e309 is out of range")
string(FIND "${err}" "${expected}" at)
if(NOT code STREQUAL "3" OR at EQUAL -1)
  message(FATAL_ERROR "horda exited with ${code} and printed:\n${err}\nexpected exit 3 and: ${expected}")
endif()
