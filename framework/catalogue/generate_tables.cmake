# Turns the catalogue's data files into C++ sources. Runs as a CMake script (cmake -P) on the build
# host, so the cross builds need no program of the target to make them.
#
#   cmake -DDATA_DIR=<folder of the data files> -DOUT_DIR=<folder for the sources> -P <this file>
#
# Writes catalogue_tables.cpp (steps, package and interface registrations) and constants.h (the
# constants and constant tables). Any malformed line stops the build with its file and line number.

cmake_minimum_required(VERSION 3.25)

# CMake lists split at ';' and do not split inside '[' ']'; the data may hold both, so they travel
# encoded while the lines are lists.
function(read_data_lines path out_var)
  file(READ "${path}" content)
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "@" "@AT@" content "${content}")
  string(REPLACE ";" "@SC@" content "${content}")
  string(REPLACE "[" "@LB@" content "${content}")
  string(REPLACE "]" "@RB@" content "${content}")
  string(REPLACE "\n" ";" content "${content}")
  set(${out_var} "${content}" PARENT_SCOPE)
endfunction()

function(decode_data_text text out_var)
  string(REPLACE "@SC@" ";" text "${text}")
  string(REPLACE "@LB@" "[" text "${text}")
  string(REPLACE "@RB@" "]" text "${text}")
  string(REPLACE "@AT@" "@" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(data_error path line_number message)
  message(FATAL_ERROR "${path}:${line_number}: ${message}")
endfunction()

# "{ED0755D1-9467-473A-B331-74A0AD676E57}" -> a GUID initializer.
function(guid_initializer text path line_number out_var)
  set(hex "[0-9A-F]")
  set(h4 "${hex}${hex}${hex}${hex}")
  if(NOT text MATCHES "^{(${h4}${h4})-(${h4})-(${h4})-(${h4})-(${h4}${h4}${h4})}$")
    data_error("${path}" ${line_number} "not a GUID in braces with upper-case digits: ${text}")
  endif()
  set(data1 "${CMAKE_MATCH_1}")
  set(data2 "${CMAKE_MATCH_2}")
  set(data3 "${CMAKE_MATCH_3}")
  set(tail "${CMAKE_MATCH_4}${CMAKE_MATCH_5}")
  set(bytes "")
  foreach(offset RANGE 0 14 2)
    string(SUBSTRING "${tail}" ${offset} 2 byte)
    list(APPEND bytes "0x${byte}")
  endforeach()
  list(JOIN bytes ", " bytes)
  set(${out_var} "{0x${data1}, 0x${data2}, 0x${data3}, {${bytes}}}" PARENT_SCOPE)
endfunction()

function(is_comment_or_blank line out_var)
  if(line STREQUAL "" OR line MATCHES "^#")
    set(${out_var} TRUE PARENT_SCOPE)
  else()
    set(${out_var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# ---------------------------------------------------------------------------------------------
# Steps, packages and interface rows.

set(steps_path "${DATA_DIR}/steps.tsv")
set(packages_path "${DATA_DIR}/packages.tsv")
set(interfaces_path "${DATA_DIR}/interfaces.tsv")
set(tab "\t")

read_data_lines("${steps_path}" lines)
set(steps_code "")
set(line_number 0)
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  is_comment_or_blank("${line}" skip)
  if(skip)
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)${tab}([A-Za-z0-9]+)$")
    data_error("${steps_path}" ${line_number} "expected: step, routine")
  endif()
  string(APPEND steps_code "    {${CMAKE_MATCH_1}, \"${CMAKE_MATCH_2}\"},\n")
endforeach()

read_data_lines("${packages_path}" lines)
set(packages_code "")
set(line_number 0)
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  is_comment_or_blank("${line}" skip)
  if(skip)
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)${tab}({[^\t]+})${tab}(([A-Za-z0-9]+)\\.zpk)$")
    data_error("${packages_path}" ${line_number} "expected: step, package GUID, <name>.zpk")
  endif()
  set(step "${CMAKE_MATCH_1}")
  set(guid_text "${CMAKE_MATCH_2}")
  set(file_name "${CMAKE_MATCH_3}")
  set(package_name "${CMAKE_MATCH_4}")
  guid_initializer("${guid_text}" "${packages_path}" ${line_number} guid)
  set(package_guid_${package_name} "${guid}")
  string(APPEND packages_code "    {${step}, ${guid}, \"${file_name}\"},\n")
endforeach()

read_data_lines("${interfaces_path}" lines)
set(interfaces_code "")
set(line_number 0)
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  is_comment_or_blank("${line}" skip)
  if(skip)
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)${tab}({[^\t]+})${tab}([^\t]+)${tab}([A-Za-z0-9_]+)${tab}([0-9]+)$")
    data_error("${interfaces_path}" ${line_number}
               "expected: step, IID, package name or GUID, key, category")
  endif()
  set(step "${CMAKE_MATCH_1}")
  set(iid_text "${CMAKE_MATCH_2}")
  set(package "${CMAKE_MATCH_3}")
  set(key "${CMAKE_MATCH_4}")
  set(category "${CMAKE_MATCH_5}")
  guid_initializer("${iid_text}" "${interfaces_path}" ${line_number} iid)
  if(package MATCHES "^{")
    guid_initializer("${package}" "${interfaces_path}" ${line_number} package_guid)
  elseif(DEFINED package_guid_${package})
    set(package_guid "${package_guid_${package}}")
  else()
    data_error("${interfaces_path}" ${line_number} "package ${package} is not in packages.tsv")
  endif()
  string(APPEND interfaces_code
         "    {${step}, ${iid}, ${package_guid}, \"${key}\", ${category}},\n")
endforeach()

file(WRITE "${OUT_DIR}/catalogue_tables.cpp.new"
"// Generated from framework/catalogue/*.tsv by generate_tables.cmake: edit the data files.
#include \"framework/catalogue/catalogue.h\"

namespace framework::catalogue {
namespace {

constexpr CatalogueStep kSteps[] = {
${steps_code}};

constexpr PackageRegistration kPackages[] = {
${packages_code}};

constexpr InterfaceRegistration kInterfaces[] = {
${interfaces_code}};

}  // namespace

std::span<const CatalogueStep> Steps() { return kSteps; }
std::span<const PackageRegistration> PackageRegistrations() { return kPackages; }
std::span<const InterfaceRegistration> InterfaceRegistrations() { return kInterfaces; }

}  // namespace framework::catalogue
")

# ---------------------------------------------------------------------------------------------
# Constants.

set(constants_path "${DATA_DIR}/constants.txt")
read_data_lines("${constants_path}" lines)
set(constants_code "")
set(unit "")
set(table "")
set(table_entries "")
set(table_size 0)
set(known_parameters "")
set(known_parameters_size 0)
set(line_number 0)
set(literal "\"([^\"\\\\]|\\\\.)*\"")
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  decode_data_text("${line}" text)
  if(NOT table STREQUAL "")
    if(text STREQUAL "end")
      string(APPEND constants_code
             "inline constexpr std::array<std::string_view, ${table_size}> ${table} = {\n"
             "${table_entries}};\n")
      set(table "")
    elseif(text MATCHES "^${literal}$")
      string(APPEND table_entries "    ${text},\n")
      math(EXPR table_size "${table_size} + 1")
    else()
      data_error("${constants_path}" ${line_number} "expected a string literal or end")
    endif()
    continue()
  endif()
  is_comment_or_blank("${line}" skip)
  if(skip)
    continue()
  endif()
  if(text MATCHES "^rKnownPar ([0-9]+) ([A-Z0-9_]+) ([0-9]+) (${literal}) ([0-9]+)$")
    if(unit STREQUAL "")
      data_error("${constants_path}" ${line_number} "constant outside a unit")
    endif()
    string(APPEND known_parameters "    {${CMAKE_MATCH_1}, \"${CMAKE_MATCH_2}\", "
           "${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}, ${CMAKE_MATCH_6}},\n")
    math(EXPR known_parameters_size "${known_parameters_size} + 1")
    continue()
  endif()
  # A run of known-parameter records is one table, written where the run ends.
  if(known_parameters_size GREATER 0)
    string(APPEND constants_code
           "inline constexpr std::array<rKnownPar, ${known_parameters_size}> kKnownParameters = {{\n"
           "${known_parameters}}};\n")
    set(known_parameters "")
    set(known_parameters_size 0)
  endif()
  if(text MATCHES "^unit ([a-z_]+)$")
    if(NOT unit STREQUAL "")
      string(APPEND constants_code "\n}  // namespace ${unit}\n")
    endif()
    set(unit "${CMAKE_MATCH_1}")
    string(APPEND constants_code "\nnamespace ${unit} {\n\n")
  elseif(unit STREQUAL "")
    data_error("${constants_path}" ${line_number} "constant outside a unit")
  elseif(text MATCHES "^string ([A-Za-z0-9_]+) (${literal})$")
    string(APPEND constants_code
           "inline constexpr std::string_view ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2};\n")
  elseif(text MATCHES "^table ([A-Za-z0-9_]+)$")
    set(table "${CMAKE_MATCH_1}")
    set(table_entries "")
    set(table_size 0)
  elseif(text MATCHES "^date ([A-Za-z0-9_]+) ([0-9]+) ([0-9]+) ([0-9]+)$")
    string(APPEND constants_code "inline constexpr Date ${CMAKE_MATCH_1} = "
           "{${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}};\n")
  else()
    data_error("${constants_path}" ${line_number} "unknown line")
  endif()
endforeach()
if(NOT table STREQUAL "")
  data_error("${constants_path}" ${line_number} "table ${table} has no end")
endif()
if(known_parameters_size GREATER 0)
  data_error("${constants_path}" ${line_number} "known parameters must not end the file")
endif()
string(APPEND constants_code "\n}  // namespace ${unit}\n")

file(WRITE "${OUT_DIR}/constants.h.new"
"// Generated from framework/catalogue/constants.txt by generate_tables.cmake: edit the data file.
#pragma once

#include <array>
#include <string_view>

#include \"framework/catalogue/constant_types.h\"

namespace framework::constants {
${constants_code}
}  // namespace framework::constants
")

# Only changed outputs are replaced, so an edit of one data file rebuilds only what uses it.
foreach(output catalogue_tables.cpp constants.h)
  file(COPY_FILE "${OUT_DIR}/${output}.new" "${OUT_DIR}/${output}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUT_DIR}/${output}.new")
endforeach()
