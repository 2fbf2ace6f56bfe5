# The memory repeat game: its replay starts the game, pauses once during a playback, repeats three rounds,
# wins, and leaves through the victory screen's menu button as soon as that screen is up.
set(memory_game_file "${CMAKE_SOURCE_DIR}/games/pimo/game.json")
set(memory_game_run
  pimo run "${memory_game_file}" --scene MemoryRepeatGame
  --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/MemoryRepeatGame.json")

# The runner checks the whole game; a scene of its own has no separate check.
add_test(NAME pimo_check_MemoryRepeatGame COMMAND pimo check "${memory_game_file}")

# The end: the victory screen comes with its sound and its celebration, its home button plays one tap
# sound, and the main menu follows. A wrong press, the time running out, a warning or input that found no
# button fails it.
add_test(NAME pimo_run_MemoryRepeatGame COMMAND ${memory_game_run})
set_tests_properties(pimo_run_MemoryRepeatGame PROPERTIES
  PASS_REGULAR_EXPRESSION
  "sound \"MemoryCorrect\" played[^\n]*\n([^\n]*MemoryNote[^\n]*\n)?[^\n]*sound \"MemoryVictory\" played[^\n]*\n[^\n]*input: click on \"VictoryCanvas/MenuButton\"\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*state machine on \"VictoryCanvas\" starts in \"Won\"\n[^\n]*sound \"MemoryTune\" stopped\n[^\n]*scene \"PimoStartMenu\" loaded [(]index 0[)]\n"
  FAIL_REGULAR_EXPRESSION
  "warning:|MemoryWrong|MemoryTimeUp|MemoryGameOver|no active object there|has no UiButton|not interactable|were not played")

# A tap on the victory screen's button the moment it shows still leaves the win on screen for 2 s.
add_test(NAME pimo_run_MemoryRepeatGame_win_shown
  COMMAND ${CMAKE_COMMAND} -DPIMO=$<TARGET_FILE:pimo> -DGAME=${memory_game_file} -DSCENE=MemoryRepeatGame
          -DREPLAY=${CMAKE_SOURCE_DIR}/games/pimo/replays/MemoryRepeatGame.json
          "-DWIN=sound .MemoryVictory. played" -DMIN_SECONDS=2
          -P ${CMAKE_SOURCE_DIR}/games/pimo/tests/win_shown/win_shown.cmake)

# The pause holds the playback: nothing sounds between the pause input and the click on the pause
# screen's button (which is only there while the screen is shown) and its tap, and the tune goes on after it.
add_test(NAME pimo_run_MemoryRepeatGame_pause COMMAND ${memory_game_run})
set_tests_properties(pimo_run_MemoryRepeatGame_pause PROPERTIES
  PASS_REGULAR_EXPRESSION
  "input: button Cancel\n[^\n]*input: click on \"PauseCanvas/ResumeButton\"\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*sound \"MemoryNoteTi\" played")

# The second replay loses twice: first by time, after a first round finished with 1 s left (so the timer's
# full value has sunk to 4 s), then, in the new game from the retry button, by a wrong press in round 2; it
# leaves through the game-over screen's menu button.
set(memory_game_over_run
  pimo run "${memory_game_file}" --scene MemoryRepeatGame
  --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/MemoryRepeatGame-GameOver.json")

# Each loss brings the game-over screen with its sound; its home button plays one tap sound, and the
# main menu follows. The victory or a warning fails it.
add_test(NAME pimo_run_MemoryRepeatGame_game_over COMMAND ${memory_game_over_run})
set_tests_properties(pimo_run_MemoryRepeatGame_game_over PROPERTIES
  PASS_REGULAR_EXPRESSION
  "sound \"MemoryTimeUp\" played[^\n]*\n[^\n]*sound \"MemoryGameOver\" played[^\n]*\n[^\n]*input: click on \"GameOverCanvas/RetryButton\"\n([^\n]*\n)*[^\n]*sound \"MemoryWrong\" played[^\n]*\n([^\n]*MemoryNote[^\n]*\n)?[^\n]*sound \"MemoryGameOver\" played[^\n]*\n[^\n]*input: click on \"GameOverCanvas/MenuButton\"\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*sound \"MemoryTune\" stopped\n[^\n]*scene \"PimoStartMenu\" loaded [(]index 0[)]\n"
  FAIL_REGULAR_EXPRESSION
  "warning:|MemoryVictory|has no UiButton|were not played")

# The retry is a fair new game: the scene loads again with the timer's full value back at the scene's 30 s
# (not the 4 s the lost game ended on), the menu button tapped just after the retry no longer reacts, and a
# first press 8.5 s into the new game, which 4 s would not have left time for, is still judged right.
add_test(NAME pimo_run_MemoryRepeatGame_retry
  COMMAND ${memory_game_over_run} --watch GameController:MRGGameController.time)
set_tests_properties(pimo_run_MemoryRepeatGame_retry PROPERTIES
  PASS_REGULAR_EXPRESSION
  "MRGGameController.time = 4[.][0-9]*\n([^\n]*\n)*[^\n]*input: click on \"GameOverCanvas/RetryButton\"\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*input: click on \"GameOverCanvas/MenuButton\": the button is not interactable\n[^\n]*sound \"MemoryTune\" stopped\n[^\n]*scene \"MemoryRepeatGame\" loaded [(]index 5[)]\n[^\n]*MRGGameController.time = 30\n([^\n]*\n)*frame 2760 [(]46.000 s[)]: sound \"MemoryCorrect\" played")

# The ways home that leave a held game: Escape (a phone's back key) on the start screen is its home button,
# and then the pause screen's home button; each plays one tap sound, no note, and the main menu follows
# with its time running again (its fade-in, on scaled time, ends), not held as the game was.
add_test(NAME pimo_run_MemoryRepeatGame_back
  COMMAND pimo run "${memory_game_file}" --scene MemoryRepeatGame
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/MemoryRepeatGame-Back.json"
          --watch ScreenFade:FadeScreen.isFading)
set_tests_properties(pimo_run_MemoryRepeatGame_back PROPERTIES
  PASS_REGULAR_EXPRESSION
  "input: button Cancel\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*sound \"MemoryTune\" stopped\n[^\n]*scene \"PimoStartMenu\" loaded [(]index 0[)]\n([^\n]*\n)*[^\n]*isFading = false\n[^\n]*input: click on \"Canvas/FreePlay/MemoryRepeatGame\"\n([^\n]*\n)*[^\n]*input: click on \"PauseCanvas/HomeButton\"\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*sound \"MemoryTune\" stopped\n[^\n]*scene \"PimoStartMenu\" loaded [(]index 0[)]\n([^\n]*\n)*[^\n]*isFading = true\n[^\n]*isFading = false\n"
  FAIL_REGULAR_EXPRESSION
  "warning:|MemoryNote|were not played")
