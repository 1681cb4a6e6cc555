# The same dependency targets as Dependencies.cmake, for the WebAssembly build (emcmake, see scripts/web):
# the libraries come from the cache scripts/web builds (DEADSTOP_WEB_DEPS), GL from the browser's WebGL 2.
set(DEADSTOP_WEB_DEPS "" CACHE PATH "Prefix of the WebAssembly dependency cache scripts/web builds")
if(NOT EXISTS "${DEADSTOP_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No WebAssembly dependencies in '${DEADSTOP_WEB_DEPS}': build with scripts/web")
endif()
set(web_include ${DEADSTOP_WEB_DEPS}/include)
set(web_lib ${DEADSTOP_WEB_DEPS}/lib)

function(deadstop_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                           INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  if(ARG_LIBS)
    list(TRANSFORM ARG_LIBS PREPEND ${web_lib}/lib)
    list(TRANSFORM ARG_LIBS APPEND .a)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
  endif()
  if(ARG_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
  endif()
endfunction()

deadstop_web_target(glm::glm INCLUDES ${web_include})
deadstop_web_target(nlohmann_json::nlohmann_json INCLUDES ${web_include})
deadstop_web_target(CLI11::CLI11 INCLUDES ${web_include})
deadstop_web_target(SDL2::SDL2 INCLUDES ${web_include} ${web_include}/SDL2 LIBS SDL2)
deadstop_web_target(OpenGL::GL OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
deadstop_web_target(deps::bullet INCLUDES ${web_include}/bullet LIBS BulletDynamics BulletCollision LinearMath)
deadstop_web_target(deps::recast INCLUDES ${web_include}/recastnavigation LIBS DetourCrowd Detour Recast)
deadstop_web_target(PkgConfig::STB INCLUDES ${web_include}/stb LIBS stb)
deadstop_web_target(PkgConfig::IMGUI INCLUDES ${web_include}/imgui LIBS imgui stb)

# The browser's libc++ has coroutines only in their experimental header (engine/math/StdCompat.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The engine catches exceptions (command line, JSON, a writer thread the browser can't start).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Link-time optimisation: the game is optimised as one program (a tenth smaller, about 1 MB gzipped).
add_compile_options(-flto)
add_link_options(-flto)
