# Plays every level's replay in the game's order with one stored-settings file, as a child going through
# the game from the start menu would, and checks after each that the stored progress has moved on to the
# next level; then the start menu, with that progress, opens the last level.
# Run with -DPIMO=<program> -DGAME=<game.json> -DREPLAYS=<folder> -DWORK=<scratch folder> -P this file.
set(settings "${WORK}/in_turn_settings.json")
file(REMOVE "${settings}")
set(levels MiningMinigame FishingMinigame CookingMinigame MochiPounding MemoryRepeatGame DragAndSnap Feeding
           HiddenItems)
set(expected 1)
foreach(level IN LISTS levels)
  math(EXPR expected "${expected} + 1")
  execute_process(
    COMMAND "${PIMO}" run "${GAME}" --scene ${level} --input "${REPLAYS}/${level}.json" --settings "${settings}"
    RESULT_VARIABLE result OUTPUT_VARIABLE transcript ERROR_VARIABLE transcript)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${level}: the run failed (${result}):\n${transcript}")
  endif()
  file(READ "${settings}" stored)
  string(JSON level_at ERROR_VARIABLE missing GET "${stored}" ints levelAt)
  if(missing OR NOT level_at EQUAL expected)
    message(FATAL_ERROR "${level}: stored progress is '${level_at}', not ${expected}, after its replay:\n${stored}")
  endif()
  message(STATUS "${level} played to its end; progress ${level_at}")
endforeach()
execute_process(
  COMMAND "${PIMO}" run "${GAME}" --scene PimoStartMenu --input "${CMAKE_CURRENT_LIST_DIR}/last_level.json"
          --settings "${settings}" --seconds 2
  RESULT_VARIABLE result OUTPUT_VARIABLE transcript ERROR_VARIABLE transcript)
if(NOT result EQUAL 0 OR NOT transcript MATCHES "click on \"Canvas/Levels/Level9\"\n[^\n]*sound \"Tap\" played[^\n]*\n[^\n]*sound \"MenuMusic\" stopped\n[^\n]*scene \"ButtonPress\" loaded")
  message(FATAL_ERROR "the start menu did not open the last level:\n${transcript}")
endif()
message(STATUS "the start menu opens level 9")
