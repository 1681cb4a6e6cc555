# Runs the built game headless with --level and checks which level it opens.
# Called by ctest: cmake -DDEADSTOP=<binary> -DWORK_DIR=<scratch folder> -P LevelFlag.cmake

set(data "${WORK_DIR}/D")
file(REMOVE_RECURSE "${WORK_DIR}")

# Build index 3 is the second level: the boot goes straight there, not to the stored first level.
execute_process(COMMAND "${DEADSTOP}" --level 3 --headless --data-dir "${data}" --seconds 3
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "deadstop --level 3 exited with ${code}\n${out}\n${err}")
endif()
string(FIND "${out}" "\nLevel2\n" atLevel2)
string(FIND "${out}" "Level1" atLevel1)
if(atLevel2 LESS 0 OR NOT atLevel1 LESS 0)
  message(FATAL_ERROR "deadstop --level 3 should open Level2 only:\n${out}")
endif()

# Anything but a level is refused with exit code 2 and a message naming the range; 010 is not octal 8.
foreach(level 1 9 -2 010 x)
  execute_process(COMMAND "${DEADSTOP}" --level ${level} --headless --data-dir "${data}" --seconds 1
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(FIND "${err}" "--level: expected a whole number from 2 to" said)
  if(NOT code EQUAL 2 OR said LESS 0)
    message(FATAL_ERROR "deadstop --level ${level} should exit with 2 and say why; got ${code}:\n${err}")
  endif()
endforeach()
