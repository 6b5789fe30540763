# GoogleTest for both builds and the helper that declares one test executable per module.

# qex_test_code(<targets...>): marks targets that hold test code only (test programs, fakes,
# fixtures, GoogleTest). In an optimized build they compile with -Og: test code is compiled far
# more often than it runs, and -Og compiles in about half the time of -O3. The product code the
# tests link keeps the build's own optimization. With sanitizers, test code is checked by
# AddressSanitizer only: UndefinedBehaviorSanitizer's checks almost double its compile time, and
# the product code under test keeps them. In the fuzz build, test code that a fuzz target links
# (the platform's fakes) is checked by AddressSanitizer alone and not instrumented for coverage:
# the fuzzer explores the product code, and both halve the fakes' compile time. Test libraries
# are built only for the test programs that link them.
function(qex_test_code)
  foreach(target IN LISTS ARGN)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
      target_compile_options(${target} PRIVATE -Og)
    endif()
    if(QEX_SANITIZE)
      target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
    endif()
    if(QEX_FUZZ)
      target_compile_options(${target} PRIVATE -fno-sanitize=undefined,fuzzer-no-link)
    endif()
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    endif()
  endforeach()
endfunction()

if(NOT QEX_TESTS)
  return()
endif()

enable_testing()

if(CMAKE_CROSSCOMPILING)
  # The cross build compiles GoogleTest from the sources Debian's googletest package installs.
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  qex_test_code(gtest gmock gtest_main gmock_main)
  add_library(qex_gtest INTERFACE)
  target_link_libraries(qex_gtest INTERFACE gtest gmock gtest_main)
else()
  find_package(GTest REQUIRED)
  find_package(Threads REQUIRED)
  add_library(qex_gtest INTERFACE)
  target_link_libraries(qex_gtest INTERFACE GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
endif()

# GoogleTest's header takes seconds to parse: every test program of a build reuses one
# precompiled copy of it.
option(QEX_TEST_PCH "Precompile GoogleTest's header for the test programs" ON)
if(QEX_TEST_PCH)
  set(pch_source ${CMAKE_BINARY_DIR}/qex_test_pch.cpp)
  file(CONFIGURE OUTPUT ${pch_source} CONTENT "")
  add_library(qex_test_pch STATIC ${pch_source})
  target_link_libraries(qex_test_pch PRIVATE qex_gtest)
  target_precompile_headers(qex_test_pch PRIVATE <gtest/gtest.h>)
  qex_test_code(qex_test_pch)
endif()

# Suites marked PORTABLE test portable code against the fakes: the native builds run them (with
# sanitizers), and the Windows builds run the suites of the Windows layer, the framework's (its
# COM types are the system's there) and the end-to-end tests. In a Windows build a portable suite
# is built only on request (`--target <suite>`, run with cmake/wine-run), or with the rest when
# QEX_WINDOWS_PORTABLE_TESTS is on: the same sources again would cost about a fifth of that
# build's compile time.
option(QEX_WINDOWS_PORTABLE_TESTS "Build and run the portable test suites in the Windows builds too" OFF)

# qex_add_test_suite(<name> [PORTABLE] SOURCES <files...> LIBS <targets...>)
# One executable per module: under Wine every process start costs, so a module's tests share one.
function(qex_add_test_suite name)
  cmake_parse_arguments(ARG "PORTABLE" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_PORTABLE AND WIN32 AND NOT QEX_WINDOWS_PORTABLE_TESTS)
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    set(registered FALSE)
  else()
    add_executable(${name} ${ARG_SOURCES})
    set(registered TRUE)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qex_gtest)
  qex_test_code(${name})
  if(QEX_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM qex_test_pch)
  endif()
  if(registered)
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
  endif()
endfunction()
