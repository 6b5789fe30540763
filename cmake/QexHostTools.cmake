# Tools that run at build time (the dialog compiler wzdc, the setup packer qexpack) always run
# on the build machine: no build step starts a Windows program. A cross build makes its own
# host build of them (host g++, in <build>/host-tools) before it needs them.
#
# Sets QEX_WZDC and QEX_QEXPACK (the command to run) and QEX_WZDC_DEPENDS and QEX_QEXPACK_DEPENDS
# (what a custom command that runs it depends on).
if(NOT CMAKE_CROSSCOMPILING)
  set(QEX_WZDC $<TARGET_FILE:wzdc>)
  set(QEX_WZDC_DEPENDS wzdc)
  set(QEX_QEXPACK $<TARGET_FILE:qexpack>)
  set(QEX_QEXPACK_DEPENDS qexpack)
  return()
endif()

include(ExternalProject)
set(QEX_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
set(QEX_WZDC ${QEX_HOST_TOOLS_DIR}/tools/wzdc/wzdc)
set(QEX_WZDC_DEPENDS ${QEX_WZDC})
set(QEX_QEXPACK ${QEX_HOST_TOOLS_DIR}/tools/packer/qexpack)
set(QEX_QEXPACK_DEPENDS ${QEX_QEXPACK})
# Unoptimized and without debug data: the tools handle small files, and this compiles fastest.
# The nested build checks its sources on every build, so the tools follow source changes; its
# parallelism follows CMAKE_BUILD_PARALLEL_LEVEL.
ExternalProject_Add(qex_host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${QEX_HOST_TOOLS_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE= -DQEX_TESTS=OFF -DQEX_CCACHE=${QEX_CCACHE} -DQEX_UNITY=${QEX_UNITY}
             -DQEX_UNITY_BATCH=${QEX_UNITY_BATCH}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${QEX_HOST_TOOLS_DIR} --target wzdc qexpack
  BUILD_ALWAYS TRUE
  BUILD_BYPRODUCTS ${QEX_WZDC} ${QEX_QEXPACK}
  INSTALL_COMMAND "")
