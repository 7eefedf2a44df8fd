# Takes one screenshot with the simulator: cmake -DSIM=kelpo-sim -DDATA=DIR -DSCRIPT=FILE.events
# -DLANG=ja|en -DOUT=FILE.png -P screenshot.cmake. Run by the build for every picture the package
# ships, each moment in both editions (CMakeLists.txt). One script serves both: the English
# edition plays the same game, only its words differ.
#
# The script's header says how it is shown, in two comment lines:
#   # Shown by: kelpo-sim [--start-day D] --script THIS --ticks T --shot T:PICTURE.png
#   # Scene at the shot: N
# The state at the shot must be in scene N: a script recorded for one version of the rules can
# miss its moment in another, and a wrong picture must not slip into the package unseen.
foreach(var SIM DATA SCRIPT LANG OUT)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "screenshot.cmake: ${var} is not given")
  endif()
endforeach()

file(STRINGS "${SCRIPT}" shown REGEX "^# Shown by: ")
file(STRINGS "${SCRIPT}" scene REGEX "^# Scene at the shot: [0-9]+$")
if(NOT shown MATCHES "--ticks ([0-9]+)")
  message(FATAL_ERROR "${SCRIPT}: no '# Shown by: ... --ticks T' line")
endif()
set(ticks ${CMAKE_MATCH_1})
if(NOT scene MATCHES "([0-9]+)$")
  message(FATAL_ERROR "${SCRIPT}: no '# Scene at the shot: N' line")
endif()
set(expected ${CMAKE_MATCH_1})
if(NOT LANG MATCHES "^(ja|en)$")
  message(FATAL_ERROR "screenshot.cmake: LANG is '${LANG}', not ja or en")
endif()
set(day_args)
if(shown MATCHES "--start-day ([0-9]+)")
  set(day_args --start-day ${CMAKE_MATCH_1})
endif()

get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
set(state "${OUT}.state")
execute_process(
  COMMAND "${SIM}" --data "${DATA}" --lang ${LANG} ${day_args} --script "${SCRIPT}" --ticks ${ticks}
    --shot "${ticks}:${OUT}" --state "${ticks}:${state}"
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}" "${state}")
  message(FATAL_ERROR "kelpo-sim failed on ${SCRIPT} (${status}): ${errors}")
endif()
file(STRINGS "${state}" current REGEX "^CurrentScene = ")
file(REMOVE "${state}")
if(NOT current STREQUAL "CurrentScene = ${expected}")
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${SCRIPT} shows '${current}' at tick ${ticks} in ${LANG}, not scene ${expected}: "
    "the game has changed under it; record it again as its first line says")
endif()
