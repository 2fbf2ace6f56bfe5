# The memory repeat game: its replay starts the game, pauses once during a playback, repeats three rounds,
# wins, and leaves through the victory screen's menu button.
set(memory_game_file "${CMAKE_SOURCE_DIR}/games/pimo/game.json")
set(memory_game_run
  pimo run "${memory_game_file}" --scene MemoryRepeatGame
  --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/MemoryRepeatGame.json")

# The runner checks the whole game; a scene of its own has no separate check.
add_test(NAME pimo_check_MemoryRepeatGame COMMAND pimo check "${memory_game_file}")

# The end: the victory screen comes with its sound, its menu button plays the loading sound, and the main
# menu follows. A wrong press, the time running out, a warning or input that found no button fails it.
add_test(NAME pimo_run_MemoryRepeatGame COMMAND ${memory_game_run})
set_tests_properties(pimo_run_MemoryRepeatGame PROPERTIES
  PASS_REGULAR_EXPRESSION
  "sound \"MemoryCorrect\" played[^\n]*\n[^\n]*sound \"MemoryVictory\" played[^\n]*\n[^\n]*input: click on \"VictoryCanvas/MenuButton\"\n[^\n]*sound \"MemoryLoad\" played[^\n]*\n[^\n]*sound \"MemoryTune\" stopped\n[^\n]*scene \"PimoStartMenu\" loaded [(]index 0[)]\n"
  FAIL_REGULAR_EXPRESSION
  "warning:|MemoryWrong|MemoryTimeUp|MemoryGameOver|no active object there|has no UiButton|were not played")

# The pause holds the playback: nothing sounds between the pause input and the click on the pause
# screen's button (which is only there while the screen is shown), and the tune goes on after it.
add_test(NAME pimo_run_MemoryRepeatGame_pause COMMAND ${memory_game_run})
set_tests_properties(pimo_run_MemoryRepeatGame_pause PROPERTIES
  PASS_REGULAR_EXPRESSION
  "input: button Cancel\n[^\n]*input: click on \"PauseCanvas/ResumeButton\"\n[^\n]*\n[^\n]*\n[^\n]*sound \"MemoryNoteTi\" played")

# The second replay loses: a wrong press on the first note, a new game from the game-over screen's retry
# button, one round right, a wrong press again, and out through the game-over screen's menu button.
set(memory_game_over_run
  pimo run "${memory_game_file}" --scene MemoryRepeatGame
  --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/MemoryRepeatGame-GameOver.json")

# Each wrong press brings the game-over screen with its sound; its menu button plays the loading sound, and
# the main menu follows. The victory, the time running out or a warning fails it.
add_test(NAME pimo_run_MemoryRepeatGame_game_over COMMAND ${memory_game_over_run})
set_tests_properties(pimo_run_MemoryRepeatGame_game_over PROPERTIES
  PASS_REGULAR_EXPRESSION
  "sound \"MemoryWrong\" played[^\n]*\n[^\n]*sound \"MemoryGameOver\" played[^\n]*\n[^\n]*input: click on \"GameOverCanvas/RetryButton\"\n(.*\n)*[^\n]*sound \"MemoryWrong\" played[^\n]*\n[^\n]*sound \"MemoryGameOver\" played[^\n]*\n[^\n]*input: click on \"GameOverCanvas/MenuButton\"\n[^\n]*sound \"MemoryLoad\" played[^\n]*\n[^\n]*sound \"MemoryTune\" stopped\n[^\n]*scene \"PimoStartMenu\" loaded [(]index 0[)]\n"
  FAIL_REGULAR_EXPRESSION
  "warning:|MemoryVictory|MemoryTimeUp|has no UiButton|not interactable|were not played")

# The retry starts a new game: the screen goes at once (its menu button is no longer there to click), the
# new tune's first note plays, and pressing that pad is judged right.
add_test(NAME pimo_run_MemoryRepeatGame_retry COMMAND ${memory_game_over_run})
set_tests_properties(pimo_run_MemoryRepeatGame_retry PROPERTIES
  PASS_REGULAR_EXPRESSION
  "input: click on \"GameOverCanvas/RetryButton\"\n[^\n]*\n[^\n]*\n[^\n]*sound \"MemoryNoteTi\" played[^\n]*\n[^\n]*input: click on \"GameOverCanvas/MenuButton\": no active object there\n[^\n]*input: click on \"Canvas/ButtonsHolder/Pad3\"\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*sound \"MemoryCorrect\" played")
