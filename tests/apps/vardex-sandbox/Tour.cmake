# Runs the sandbox's tour twice and compares what it printed.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
foreach(run 1 2)
  execute_process(
    COMMAND ${SANDBOX} --headless --seed 5 --data-dir ${WORK_DIR}/data --script ${TOUR}
    OUTPUT_VARIABLE out_${run} ERROR_VARIABLE err_${run} RESULT_VARIABLE code_${run} TIMEOUT 120)
  if(NOT code_${run} EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${code_${run}}:\n${err_${run}}")
  endif()
  file(WRITE ${WORK_DIR}/events-${run}.txt "${out_${run}}")
endforeach()
if(NOT out_1 STREQUAL out_2)
  message(FATAL_ERROR "two runs with one seed printed different lines: compare ${WORK_DIR}/events-1.txt and events-2.txt")
endif()

# Every line is "<seconds> <kind>[ <details>]"; every kind the tour sets out to show is there.
string(STRIP "${out_1}" text)
string(REPLACE "\n" ";" lines "${text}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9]+\\.[0-9][0-9] [a-z]+( .*)?$")
    message(FATAL_ERROR "not an event line: '${line}'")
  endif()
endforeach()
foreach(kind shot swing throw switch hit reload pickup drop heal break leak explosion death respawn)
  if(NOT out_1 MATCHES "\n[0-9.]+ ${kind}( |\n)")
    message(FATAL_ERROR "no '${kind}' event in the tour:\n${out_1}")
  endif()
endforeach()
# Every weapon of the sandbox is used at least once.
foreach(used "shot Pistol" "shot Assault Rifle" "shot Shotgun" "shot Crossbow" "shot Grenade Launcher"
             "swing Machete" "swing Fists" "throw Frag Grenade" "switch Flashlight")
  if(NOT out_1 MATCHES "${used}\n")
    message(FATAL_ERROR "the tour never shows '${used}':\n${out_1}")
  endif()
endforeach()
# Shots land with their damage, and a death is followed by the respawn.
if(NOT out_1 MATCHES "hit Dummy [0-9] [0-9]+\\.[0-9]")
  message(FATAL_ERROR "no hit with its damage:\n${out_1}")
endif()
if(NOT out_1 MATCHES "death\n([^\n]*\n)*[0-9.]+ respawn")
  message(FATAL_ERROR "no respawn after the death:\n${out_1}")
endif()
