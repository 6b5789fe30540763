# libFuzzer targets over the readers of untrusted input. Built only by the `fuzz` preset (clang);
# each target also becomes a short smoke test there. A long run: see the README.
#
# qex_add_fuzz_target(<name> SOURCES <files...> LIBS <targets...>
#                     [SEEDS <folder> SEEDS_TARGET <target>])
# SEEDS: the seed corpus, made by SEEDS_TARGET at build time from the test fixtures. The smoke
# run reads it and keeps what it finds in <build>/<name>_corpus.
function(qex_add_fuzz_target name)
  if(NOT QEX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SEEDS;SEEDS_TARGET" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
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
                                        -rss_limit_mb=2048 -timeout=10)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
