# System packages (installed by scripts/bootstrap). Each becomes a target the modules link by name.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(CLI11 REQUIRED CONFIG)
find_package(SDL2 REQUIRED CONFIG)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)

# Debian's Bullet config file is broken (wrong include path, unpackaged library): use module mode.
find_package(Bullet REQUIRED)
if(NOT TARGET deps::bullet)
  add_library(deps::bullet INTERFACE IMPORTED)
  set_target_properties(deps::bullet PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${BULLET_INCLUDE_DIRS}"
    INTERFACE_LINK_LIBRARIES "${BULLET_LIBRARIES}")
endif()

# Recast/Detour ships neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DebugUtils)
  find_library(${lib}_LIB ${lib} REQUIRED)
endforeach()
if(NOT TARGET deps::recast)
  add_library(deps::recast INTERFACE IMPORTED)
  set_target_properties(deps::recast PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${DebugUtils_LIB};${DetourCrowd_LIB};${Detour_LIB};${Recast_LIB}")
endif()

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

if(DEADSTOP_TESTS)
  find_package(GTest REQUIRED CONFIG)
  include(GoogleTest)
endif()
if(DEADSTOP_BENCH)
  find_package(benchmark REQUIRED CONFIG)
endif()
