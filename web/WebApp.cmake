# deadstop_web_app(<target>): links the game as a web page (deadstop.html + .js + .wasm + .data) with the
# page and start-up code of this folder. See web/README.md.
function(deadstop_web_app target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/page.js)
  target_link_options(${target} PRIVATE
    -Oz  # the optimiser's smallest code: what a page downloads (the compile is -Os, MinSizeRel)
    --shell-file ${web}/shell.html
    --pre-js ${web}/page.js
    # The content folder and the interface's font, at the paths the game looks for them.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sMINIFY_HTML=0
    # SDL's audio resumes the browser's audio context from a click and calls back through dynCall.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json)
endfunction()
