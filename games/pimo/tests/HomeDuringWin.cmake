# The home button still answers while a win is celebrated: each replay wins its scene as its own replay
# does, then taps the house in the top-left corner a second later. The start menu loads at that tap, before
# the flow's own timer would take the scene there, so nothing drawn for the win covers the button.
foreach(case IN ITEMS "DragAndSnap|Solved|5.000" "Feeding|Full|12.000" "HiddenItems|AllFound|4.500"
                      "ButtonPress|Cheering|3.500")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 scene)
  list(GET case 1 won)
  list(GET case 2 tapped)
  string(REPLACE "." "\\." tapped "${tapped}")
  add_test(NAME pimo_run_${scene}_home_during_win
    COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene ${scene} --seconds 15
            --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/${scene}-HomeDuringWin.json")
  set_tests_properties(pimo_run_${scene}_home_during_win PROPERTIES
    PASS_REGULAR_EXPRESSION
      "to \"${won}\"\n[^\n]*sound \"Cheer\" played([^\n]*\n)*[^\n]*\\(${tapped} s\\): input: tap at \\(100, 1820\\)\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*\\(${tapped} s\\): scene \"PimoStartMenu\" loaded"
    FAIL_REGULAR_EXPRESSION "warning:|problem|to \"Leaving\"")
endforeach()
