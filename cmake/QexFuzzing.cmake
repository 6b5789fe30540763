# libFuzzer targets over the readers of untrusted input. Built only by the `fuzz` preset (clang);
# each target also becomes a test there that runs it for QEX_FUZZ_SECONDS: a short smoke run by
# default, a long run when set higher (see the README).
#
# The `fuzz` build preset builds `qex_fuzz_targets`: the fuzz targets and what they link, nothing
# else.
if(QEX_FUZZ)
  add_custom_target(qex_fuzz_targets)
  if(NOT QEX_FUZZ_SECONDS MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "QEX_FUZZ_SECONDS is \"${QEX_FUZZ_SECONDS}\", not a number of seconds")
  endif()
endif()

# qex_add_fuzz_target(<name> SOURCES <files...> LIBS <targets...>
#                     [SEEDS <folder> SEEDS_TARGET <target>])
# SEEDS: the seed corpus, kept in the repository or made by SEEDS_TARGET at build time from the
# test fixtures. The test run reads it and keeps what it finds in <build>/<name>_corpus. An input
# that stops the target is kept as <build>/<name>-crash-<hash> (or -timeout-, -oom-, -leak-).
function(qex_add_fuzz_target name)
  if(NOT QEX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SEEDS;SEEDS_TARGET" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(qex_fuzz_targets ${name})
  set(corpus "")
  if(ARG_SEEDS)
    set(found ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    file(MAKE_DIRECTORY ${found})
    set(corpus ${found} ${ARG_SEEDS})
    if(ARG_SEEDS_TARGET)
      add_dependencies(${name} ${ARG_SEEDS_TARGET})
    endif()
  endif()
  add_test(NAME ${name} COMMAND ${name} ${corpus} -max_total_time=${QEX_FUZZ_SECONDS}
                                        -rss_limit_mb=2048 -timeout=10
                                        -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}-)
  # The run itself, and time to read the corpus before and to stop after it.
  math(EXPR timeout "${QEX_FUZZ_SECONDS} + 280")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
endfunction()
