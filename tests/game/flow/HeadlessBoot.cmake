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

# First run: a fresh record with one game start (and the touch look's default sensitivity, stored when
# the level starts), one "game_start" event, the progress up to 100%, then the first level (build index
# 2, "Level1").
run_game(console)
file(READ "${data}/PlayerData.json" record)
expect_equal("PlayerData.json after the first run" "${record}"
  [=[{"playerCurrancy":0,"CameraLookSensitivity":0.5,"isVibrateEnable":true,"isSoundEnable":true,"slectedWeopenIndex":0,"currentGameLevel":2,"isReviwed":false,"gamestartCount":1,"shadowQuality":2}]=])
# One JSON object per line: name, parameter text, time, session id.
function(expect_events what expected_count)
  file(STRINGS "${data}/analytics.jsonl" lines)
  list(LENGTH lines count)
  if(NOT count EQUAL expected_count)
    message(FATAL_ERROR "${what}: expected ${expected_count} events, found ${count}:\n${lines}")
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET lines ${i} line)
    math(EXPR n "${i} + 1")
    string(FIND "${line}" "\"name\":\"game_start\",\"parameterText\":\"{gameStartcount: ${n}}\"" found)
    if(found LESS 0)
      message(FATAL_ERROR "${what}: event ${n} should be game_start with {gameStartcount: ${n}}: ${line}")
    endif()
  endforeach()
endfunction()
expect_events("analytics.jsonl after the first run" 1)
string(FIND "${console}" "\n100%\n" at100)
string(FIND "${console}" "\nLevel1\n" atLevel)
if(at100 LESS 0 OR atLevel LESS at100)
  message(FATAL_ERROR "the console should show the loading up to 100% and then Level1:\n${console}")
endif()

# Second run: the count goes on.
run_game(console)
expect_events("analytics.jsonl after the second run" 2)
file(READ "${data}/PlayerData.json" record)
string(FIND "${record}" [=["gamestartCount":2,]=] counted)
if(counted LESS 0)
  message(FATAL_ERROR "PlayerData.json after the second run: ${record}")
endif()
