# Runs `horda --headless --bot --until-round 2 --seed 7` (with `--bot-skill SKILL` when SKILL is
# set) and checks that it exits 0 and prints exactly one result line of the documented form.
# With SKILL set, an unknown skill must be refused as a bad argument (exit 2).
set(ENV{HORDA_ASSET_DIR} ${ASSETS})
set(ENV{ALSOFT_DRIVERS} null)
set(ENV{SDL_AUDIODRIVER} dummy)
set(skill_args)
if(DEFINED SKILL)
  set(skill_args --bot-skill ${SKILL})
  execute_process(
    COMMAND ${HORDA} --headless --bot --bot-skill expert --frames 1 --data-dir ${DATA_DIR}
    RESULT_VARIABLE bad_code
    OUTPUT_QUIET ERROR_QUIET)
  if(NOT bad_code STREQUAL "2")
    message(FATAL_ERROR "--bot-skill expert exited with ${bad_code}, 2 expected")
  endif()
endif()
execute_process(
  COMMAND ${HORDA} --headless --bot ${skill_args} --until-round 2 --seed 7 --frames 36000 --data-dir ${DATA_DIR}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message(STATUS "horda printed: ${out}")
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "horda --bot exited with ${code}\n${out}\n${err}")
endif()
if(NOT out MATCHES "^round ([0-9]+) kills [0-9]+ money [0-9]+ frames [0-9]+ time [0-9]+\\.[0-9]\n$")
  message(FATAL_ERROR "unexpected output: '${out}'")
endif()
if(CMAKE_MATCH_1 LESS 2)
  message(FATAL_ERROR "round ${CMAKE_MATCH_1} printed, 2 expected")
endif()
