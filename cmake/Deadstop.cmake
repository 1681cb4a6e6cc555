# Helpers every module uses, so a module's CMakeLists.txt stays a few lines long.

set(DEADSTOP_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# Invariant checks of the engine's own lists (engine/core/Assert.h): on in Debug builds (the debug and
# asan presets), off otherwise. DEADSTOP_VALIDATE_WORLD also checks the whole world after every frame.
add_compile_definitions($<$<CONFIG:Debug>:DEADSTOP_ASSERTS=1>)
option(DEADSTOP_VALIDATE_WORLD "Check the world's bookkeeping at the end of every frame (asan preset)" OFF)
if(DEADSTOP_VALIDATE_WORLD)
  add_compile_definitions(DEADSTOP_VALIDATE_WORLD=1)
endif()
if(DEADSTOP_WERROR)
  list(APPEND DEADSTOP_WARNINGS -Werror)
endif()

# deadstop_module(<target> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# A static library from every .cpp in the calling folder; the repository root is the include root,
# so headers are included as "engine/core/GameObject.h".
function(deadstop_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_options(${target} PRIVATE ${DEADSTOP_WARNINGS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The one GoogleTest precompiled header every test program reuses. It is made by a test-like program
# (same flags, same kind of target) so the compiler accepts it for all of them.
function(deadstop_test_pch)
  if(TARGET deadstop_test_pch)
    return()
  endif()
  add_executable(deadstop_test_pch ${CMAKE_SOURCE_DIR}/tests/support/TestPch.cpp)
  target_link_libraries(deadstop_test_pch PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_precompile_headers(deadstop_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <memory>
                            <functional>)
  target_compile_options(deadstop_test_pch PRIVATE ${DEADSTOP_WARNINGS})
  target_compile_definitions(deadstop_test_pch PRIVATE DEADSTOP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# deadstop_tests(<target> DEPS <targets>... [LABELS <labels>...])
# One GoogleTest executable from every .cpp in the calling folder; each test case becomes a ctest test.
function(deadstop_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # Pixel tests (label gpu) run on the system's GL driver, whose leaks at exit the leak checker can't
  # tell from ours: they skip the leak check (tests/support/GpuDriverLeaks.cpp).
  if("gpu" IN_LIST ARG_LABELS)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/support/GpuDriverLeaks.cpp)
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # GoogleTest's headers are the heaviest part of most test files: parsed once for all test programs.
  deadstop_test_pch()
  target_precompile_headers(${target} REUSE_FROM deadstop_test_pch)
  target_compile_options(${target} PRIVATE ${DEADSTOP_WARNINGS})
  target_compile_definitions(${target} PRIVATE DEADSTOP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # NO_PRETTY_VALUES: a case struct would otherwise be printed as its raw bytes into the test's name
  # (different on every build, hundreds of columns wide); the cases are named by their name generators.
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    NO_PRETTY_VALUES
    PROPERTIES LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# deadstop_bench(<target> <source> DEPS <targets>...)
function(deadstop_bench target source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_options(${target} PRIVATE ${DEADSTOP_WARNINGS})
endfunction()
