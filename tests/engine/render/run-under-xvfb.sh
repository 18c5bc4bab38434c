#!/bin/sh
# Runs a command on a virtual X display with Mesa's software renderer, so drawing tests
# work on machines without a screen or GPU. The system's GL and X libraries keep small
# allocations to the end of the process, which the leak checker would report as ours.
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
if [ -n "$DISPLAY" ] && [ -z "$HORDA_FORCE_XVFB" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
