# Bad tour files: each is refused with exit code 2 and a message naming the file and the fault.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/broken.json "{\"steps\": [")
file(WRITE ${WORK_DIR}/jump.json "{\"steps\": [{\"wait\": 1}, {\"jump\": 2}]}")
set(cases
  "broken.json|broken.json: not valid JSON"
  "jump.json|jump.json: steps\\[1\\]: unknown action \"jump\""
  "missing.json|missing.json: can't be read"
  ".|: is a folder")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 expected)
  execute_process(COMMAND ${SANDBOX} --headless --script ${WORK_DIR}/${file}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code TIMEOUT 30)
  if(NOT code EQUAL 2)
    message(FATAL_ERROR "${file}: exit code ${code}, expected 2\n${err}")
  endif()
  if(NOT err MATCHES "${expected}")
    message(FATAL_ERROR "${file}: expected '${expected}' in the message, got:\n${err}")
  endif()
endforeach()
