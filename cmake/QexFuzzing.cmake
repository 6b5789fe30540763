# libFuzzer targets over the readers of untrusted input. Built only by the `fuzz` preset (clang);
# each target also becomes a short smoke test there. A long run: see the README.
#
# qex_add_fuzz_target(<name> SOURCES <files...> LIBS <targets...> [CORPUS <seed folder>])
# The seeds are copied into the build folder, where the runs add what they find.
function(qex_add_fuzz_target name)
  if(NOT QEX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus)
  if(ARG_CORPUS)
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    file(COPY ${ARG_CORPUS}/ DESTINATION ${corpus})
  endif()
  add_test(NAME ${name} COMMAND ${name} -max_total_time=${QEX_FUZZ_SECONDS} -rss_limit_mb=2048
                                        -timeout=10 ${corpus})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
