# Records a scripted game with --record, replays the recording, and checks that both end in the
# same state: the final dumps are identical, byte for byte.
#   cmake -DHEXPOP=build/hexpop -DSCRIPT=tests/record/scripted_game.txt -DOUT=build/record-out -P this
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${HEXPOP} --offscreen --seed 5 --scenario ${SCRIPT} --out ${OUT}/recorded
                        --record ${OUT}/game.txt
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorded run failed (${rc}):\n${err}")
endif()
file(READ ${OUT}/game.txt recording)
foreach(line "seed 5" "level 1" "host reward 16" "cancel 220 820" "host answer no" "key ESCAPE" "dump final")
  string(FIND "${recording}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the recording ${OUT}/game.txt has no line \"${line}\"")
  endif()
endforeach()
execute_process(COMMAND ${HEXPOP} --offscreen --scenario ${OUT}/game.txt --out ${OUT}/replayed
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay failed (${rc}):\n${err}")
endif()
file(READ ${OUT}/recorded/final.json recorded)
file(READ ${OUT}/replayed/final.json replayed)
if(NOT recorded STREQUAL replayed)
  message(FATAL_ERROR "the replay ended elsewhere: compare ${OUT}/recorded/final.json and ${OUT}/replayed/final.json")
endif()
