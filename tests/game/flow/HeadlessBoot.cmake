# Runs the built game headless twice in a fresh data folder and checks what the boot leaves behind.
# Called by ctest: cmake -DDEADSTOP=<binary> -DWORK_DIR=<scratch folder> -P HeadlessBoot.cmake

set(data "${WORK_DIR}/D")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(run_game out_var)
  execute_process(COMMAND "${DEADSTOP}" --headless --data-dir "${data}" --seconds 3
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "deadstop exited with ${code}\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

function(expect_equal what actual expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}:\n  expected: ${expected}\n  actual:   ${actual}")
  endif()
endfunction()

# First run: a fresh record with one game start, one "game_start" event, the progress up to 100%, then
# the first level (build index 2, "Level1").
run_game(console)
file(READ "${data}/PlayerData.json" record)
expect_equal("PlayerData.json after the first run" "${record}"
  [=[{"playerCurrancy":0,"CameraLookSensitivity":0.0,"isVibrateEnable":true,"isSoundEnable":true,"slectedWeopenIndex":0,"currentGameLevel":2,"isReviwed":false,"gamestartCount":1}]=])
file(READ "${data}/analytics.log" events)
expect_equal("analytics.log after the first run" "${events}"
  "{\"event\":\"game_start\",\"parameters\":\"{gameStartcount: 1}\"}\n")
string(FIND "${console}" "\n100%\n" at100)
string(FIND "${console}" "\nLevel1\n" atLevel)
if(at100 LESS 0 OR atLevel LESS at100)
  message(FATAL_ERROR "the console should show the loading up to 100% and then Level1:\n${console}")
endif()

# Second run: the count goes on.
run_game(console)
file(READ "${data}/analytics.log" events)
expect_equal("analytics.log after the second run" "${events}"
  "{\"event\":\"game_start\",\"parameters\":\"{gameStartcount: 1}\"}\n{\"event\":\"game_start\",\"parameters\":\"{gameStartcount: 2}\"}\n")
file(READ "${data}/PlayerData.json" record)
string(FIND "${record}" [=["gamestartCount":2}]=] counted)
if(counted LESS 0)
  message(FATAL_ERROR "PlayerData.json after the second run: ${record}")
endif()
