# Plays a replay that wins and leaves at the first moment it can, and checks that the win stays on screen
# long enough to be seen: at least MIN_SECONDS of game time from the line that marks the win to the next
# scene load, and a scene load there is.
# Run with -DPIMO=<program> -DGAME=<game.json> -DSCENE=<name> -DREPLAY=<replay> -DWIN=<regex of the win's
# line> -DMIN_SECONDS=<seconds> -P this file.
execute_process(
  COMMAND "${PIMO}" run "${GAME}" --scene ${SCENE} --input "${REPLAY}"
  RESULT_VARIABLE result OUTPUT_VARIABLE transcript ERROR_VARIABLE transcript)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the run failed (${result}):\n${transcript}")
endif()
# Each line begins "frame N (T s): "; the seconds are what the frames stand for, whatever the frame time.
if(NOT transcript MATCHES "frame [0-9]+ \\(([0-9.]+) s\\): ${WIN}[^\n]*\n")
  message(FATAL_ERROR "no win in the run:\n${transcript}")
endif()
set(won_at "${CMAKE_MATCH_1}")
string(FIND "${transcript}" "${CMAKE_MATCH_0}" win_offset)
string(SUBSTRING "${transcript}" ${win_offset} -1 after_win)
if(NOT after_win MATCHES "frame [0-9]+ \\(([0-9.]+) s\\): scene \"[^\"]+\" loaded")
  message(FATAL_ERROR "no scene load after the win:\n${transcript}")
endif()
set(left_at "${CMAKE_MATCH_1}")
# CMake counts in whole numbers only: milliseconds, with no leading zeros.
foreach(moment won left)
  string(REPLACE "." "" ms "${${moment}_at}")
  string(REGEX REPLACE "^0+([0-9])" "\\1" ${moment}_ms "${ms}")
endforeach()
math(EXPR shown_ms "${left_ms} - ${won_ms}")
math(EXPR min_ms "${MIN_SECONDS} * 1000")
if(shown_ms LESS min_ms)
  message(FATAL_ERROR "the win showed for ${shown_ms} ms (from ${won_at} s to ${left_at} s), under ${MIN_SECONDS} s:\n${transcript}")
endif()
message(STATUS "the win showed for ${shown_ms} ms before the next scene")
