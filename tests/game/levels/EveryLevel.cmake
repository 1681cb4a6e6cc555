# Opens every level of the game headless with --level and checks that the console has no warning or error.
# Called by ctest: cmake -DDEADSTOP=<binary> -DWORK_DIR=<scratch folder> -P EveryLevel.cmake

set(data "${WORK_DIR}/D")
file(REMOVE_RECURSE "${WORK_DIR}")
foreach(level 2 3 4 5 6 7)
  execute_process(COMMAND "${DEADSTOP}" --level ${level} --headless --autoplay --data-dir "${data}" --seconds 5
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT code EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "deadstop --level ${level} exited with ${code}:\n${out}\n${err}")
  endif()
  math(EXPR n "${level} - 1")
  string(FIND "${out}" "\nLevel${n}\n" opened)
  if(opened LESS 0)
    message(FATAL_ERROR "deadstop --level ${level} should open Level${n}:\n${out}")
  endif()
endforeach()
