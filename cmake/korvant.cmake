# Warnings for our own targets only (never for third-party code).
add_library(korvant_warnings INTERFACE)
# Designated initializers that leave members at their defaults are the point, not a slip.
target_compile_options(korvant_warnings INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
# Errors only when asked (scripts/check asks), so that a newer compiler's new warning cannot
# break a user's build.
option(KORVANT_WERROR "Treat warnings in our own code as errors" OFF)
if(KORVANT_WERROR)
  target_compile_options(korvant_warnings INTERFACE -Werror)
endif()

# korvant_add_test(<name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest program in build/tests, its cases registered one by one with CTest.
function(korvant_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} korvant_test_support GTest::gtest_main korvant_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # GoogleTest's header is most of what a test file costs to compile: once per program, not per file.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# korvant/version.h: the suite's name and version, generated from the project's.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${PROJECT_BINARY_DIR}/generated/korvant/version.h @ONLY)
add_library(korvant_version INTERFACE)
target_include_directories(korvant_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
