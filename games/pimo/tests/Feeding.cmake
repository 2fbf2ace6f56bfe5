# Feeding: four bites of cake by drags onto the mouth, one for each slice drawn (a press while the cake is
# still being eaten and a drop beside the mouth count for nothing): each bite crunches once, the completion
# line comes at the fourth and the game event 3 seconds later. Then two feeds of the apple (a press while it
# is still being eaten counts for nothing): its completion line and state-machine event at the second. Both
# done, the scene cheers and shows its star for 2.5 s before the flow goes back to the menu.
add_test(NAME pimo_run_Feeding
  COMMAND pimo run "${CMAKE_SOURCE_DIR}/games/pimo/game.json" --scene Feeding
          --input "${CMAKE_SOURCE_DIR}/games/pimo/replays/Feeding.json")
set_tests_properties(pimo_run_Feeding PROPERTIES
  PASS_REGULAR_EXPRESSION
    "\\(6.300 s\\): input: touch 0 Ended at \\(540, 1440\\)\n[^\n]*\\(6.300 s\\): info: Complete 1 send event\n[^\n]*\\(6.300 s\\): sound \"BiteCrunch\" played[^\n]*\n([^\n]*\n)*[^\n]*\\(9.300 s\\): game event \"FeedingDone\"\n[^\n]*goes from \"Feeding\" to \"CakeEaten\"\n([^\n]*\n)*[^\n]*\\(10.900 s\\): info: Complete\n[^\n]*state machine on \"Flow\" received \"OnComplete\"\n[^\n]*goes from \"CakeEaten\" to \"Full\"\n[^\n]*sound \"Cheer\" played[^\n]*\n[^\n]*\\(11.200 s\\): sound \"BiteCrunch\" played[^\n]*\n[^\n]*\\(13.400 s\\): state machine on \"Flow\" goes from \"Full\" to \"Leaving\"\n[^\n]*scene \"PimoStartMenu\" loaded \\(index 0\\)"
  FAIL_REGULAR_EXPRESSION "warning:|problem|Complete 1 send event\n([^\n]*\n)*Complete 1 send event")
