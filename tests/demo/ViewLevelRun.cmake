# Runs the built game's level viewer once per camera rig, headless with a picture of the last frame, and
# checks that each rig gives its own picture and that a bad rig name is refused.
# Called by ctest: cmake -DDEADSTOP=<binary> -DWORK_DIR=<scratch folder> -P ViewLevelRun.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

set(hashes "")
foreach(rig topdown freefly orbit)
  set(shot "${WORK_DIR}/${rig}.png")
  execute_process(COMMAND "${DEADSTOP}" --headless --data-dir "${WORK_DIR}/D" --view-level 2 --camera ${rig}
                          --frames 30 --screenshot "${shot}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT code EQUAL 0 OR NOT EXISTS "${shot}")
    message(FATAL_ERROR "--camera ${rig} exited with ${code}, picture written: ${shot}\n${out}\n${err}")
  endif()
  file(SHA256 "${shot}" hash)
  if(hash IN_LIST hashes)
    message(FATAL_ERROR "--camera ${rig} drew the same picture as another rig")
  endif()
  list(APPEND hashes "${hash}")
endforeach()

execute_process(COMMAND "${DEADSTOP}" --headless --data-dir "${WORK_DIR}/D" --view-level 2 --camera sideways
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 60)
if(code EQUAL 0 OR NOT err MATCHES "sideways not in")
  message(FATAL_ERROR "an unknown rig name was accepted (exit ${code}): ${err}")
endif()
