cmake_minimum_required(VERSION 3.25)
# Runs horda with each row's arguments, split as a shell splits them, and checks the exit code
# and a piece of what it prints on standard error (nothing to look for when the piece is empty).
# There is no display, as on a server, whatever the machine running the tests has.
set(ENV{HORDA_ASSET_DIR} ${ASSETS})
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{SDL_VIDEODRIVER})
set(ENV{ALSOFT_DRIVERS} null)
set(ENV{SDL_AUDIODRIVER} dummy)

# arguments | exit code | printed on standard error
set(cases
    "--frames abc|2|--frames: expected a whole number from 0 to 1000000000, not 'abc'"
    "--frames -1|2|--frames: expected a whole number from 0 to 1000000000, not '-1'"
    "--frames 99999999999999999999|2|--frames: expected a whole number from 0 to 1000000000"
    "--frames 2.5|2|--frames: expected a whole number from 0 to 1000000000, not '2.5'"
    "--frames --headless|2|--frames needs a value: a whole number from 0 to 1000000000"
    "--headless --frames|2|--frames needs a value: a whole number from 0 to 1000000000"
    "--scene x|2|--scene: expected a whole number from 0 to"
    "--headless --scene 99|2|--scene: 99 is not a scene (the build list has 0 to 2)"
    "--headless --seed 1000|2|--seed: expected a whole number from 0 to 999, not '1000'"
    "--headless --bot --until-round 0|2|--until-round: expected a whole number from 1 to"
    "--headless --bot --bot-trace many|2|--bot-trace: expected a whole number from 0 to"
    "--bench-frames 0|2|--bench-frames: expected a whole number from 1 to"
    "--window 99999999999x720|2|--window: expected WIDTHxHEIGHT with each side from 1 to 16384"
    "--window 1280x16385|2|--window: expected WIDTHxHEIGHT with each side from 1 to 16384"
    "--window 1280x720x2|2|--window: expected WIDTHxHEIGHT"
    "--window 0x720|2|--window: expected WIDTHxHEIGHT"
    "--screenshot ''|2|--screenshot: expected the PNG file's name"
    "--frames 1|4|horda: no display to open a window on (use --headless to play without a window)"
    "--headless --frames 0|0|"
    "--headless --scene 2 --seed 999 --frames 2|0|")

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 arguments)
  list(GET fields 1 expected_code)
  list(LENGTH fields count)
  set(expected_text "")
  if(count GREATER 2)
    list(GET fields 2 expected_text)
  endif()
  execute_process(
    COMMAND sh -c "exec \"$0\" --data-dir \"$1\" ${arguments}" ${HORDA} ${DATA_DIR}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  set(found 0)
  if(expected_text STREQUAL "")
    set(found 1)
  else()
    string(FIND "${err}" "${expected_text}" at)
    if(at GREATER -1)
      set(found 1)
    endif()
  endif()
  if(NOT code STREQUAL expected_code OR NOT found)
    string(APPEND failures "\nhorda ${case}\n  exited with ${code}, printed:\n${err}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
