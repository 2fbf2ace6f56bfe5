# Every level, played from its replay in turn, unlocks the next one in the start menu.
add_test(NAME pimo_levels_unlock_in_turn
  COMMAND ${CMAKE_COMMAND} -DPIMO=$<TARGET_FILE:pimo> -DGAME=${CMAKE_SOURCE_DIR}/games/pimo/game.json
          -DREPLAYS=${CMAKE_SOURCE_DIR}/games/pimo/replays -DWORK=${CMAKE_CURRENT_BINARY_DIR}
          -P ${CMAKE_SOURCE_DIR}/games/pimo/tests/in_turn/play_in_turn.cmake)
