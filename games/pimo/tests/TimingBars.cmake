# Rules every timing-bar scene keeps, one row per scene.
#
# A loss never opens a level: a stray tap ends the try, the home button leads back, and the next levels are
# still shut.
foreach(scene MiningMinigame FishingMinigame CookingMinigame MochiPounding)
  add_test(NAME pimo_${scene}_loss_opens_no_level
    COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene ${scene} --seconds 3.5
            --input "${CMAKE_SOURCE_DIR}/games/pimo/tests/timing_bar_loss.json")
  set_tests_properties(pimo_${scene}_loss_opens_no_level PROPERTIES
    PASS_REGULAR_EXPRESSION "sound \"MissedHit\" played[^\n]*\n(.*\n)*[^\n]*goes from \"Playing\" to \"TryAgain\"\n(.*\n)*[^\n]*scene \"PimoStartMenu\" loaded \\(index 0\\)\n(.*\n)*[^\n]*Level2\": the button is not interactable\n[^\n]*sound \"Nope\" played[^\n]*\n[^\n]*Level3\": the button is not interactable\n[^\n]*sound \"Nope\" played[^\n]*\n[^\n]*Level4\": the button is not interactable\n[^\n]*sound \"Nope\" played[^\n]*\n[^\n]*Level5\": the button is not interactable"
    FAIL_REGULAR_EXPRESSION "click on \"Canvas/Levels/Level[2-5]\"\n|goes from \"Playing\" to \"Won\"")
endforeach()

# A win stays on screen, cheering, for at least 2 s: each run stops a little over 2 s after its replay's
# winning tap (the second number) and must still be in its scene, past the cheer.
set(wins "MiningMinigame-Emptied 7.2" "FishingMinigame 10.3" "CookingMinigame-Perfect 7.8" "MochiPounding 10.15")
foreach(win IN LISTS wins)
  separate_arguments(win)
  list(GET win 0 replay)
  list(GET win 1 stop_at)
  string(REGEX REPLACE "-.*$" "" scene "${replay}")
  add_test(NAME pimo_${scene}_win_is_seen
    COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene ${scene} --seconds ${stop_at}
            --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/${replay}.json")
  set_tests_properties(pimo_${scene}_win_is_seen PROPERTIES
    PASS_REGULAR_EXPRESSION "goes from \"Playing\" to \"Won\"\n[^\n]*sound \"Cheer\" played(.*\n)*[^\n]*end of the run in scene \"${scene}\""
    FAIL_REGULAR_EXPRESSION "scene \"PimoStartMenu\" loaded|warning: ")
endforeach()
