# Checks the include rules of the layers under src/ (run as a test: cmake -DSOURCE_DIR=<src> -P
# IncludeRules.cmake). Fails with one line per forbidden include:
#   - shell/FrmMain.h only from shell/ and the composition root (the files directly in src/);
#   - documents/common/ includes no shell/, service/, processing/ or documents/<kind>/ header;
#   - documents/<kind>/, processing/ and service/ include from shell/ only WindowFactories.h,
#     and none of them includes another of them (all may include documents/common/);
#   - app/, datafiles/, instrument/ and resources/ include no window or shell header.
cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The layer of a path under src/: root, shell, common, doc:<kind>, processing, service, app, ...
function(layer_of path out)
  if(NOT path MATCHES "/")
    set(${out} "root" PARENT_SCOPE)
  elseif(path MATCHES "^documents/common/")
    set(${out} "common" PARENT_SCOPE)
  elseif(path MATCHES "^documents/([^/]+)/")
    set(${out} "doc:${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[^/]+" top "${path}")
    set(${out} "${top}" PARENT_SCOPE)
  endif()
endfunction()

function(is_window layer out)
  if(layer MATCHES "^doc:" OR layer STREQUAL "processing" OR layer STREQUAL "service")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(logic_layers app datafiles instrument resources)
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(violations "")
foreach(file IN LISTS files)
  layer_of("${file}" from)
  is_window("${from}" from_window)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" target "${line}")
    layer_of("${target}" to)
    is_window("${to}" to_window)
    set(bad FALSE)
    if(target STREQUAL "shell/FrmMain.h" AND NOT from STREQUAL "shell" AND NOT from STREQUAL "root")
      set(bad TRUE)
    elseif(from STREQUAL "common" AND (to STREQUAL "shell" OR to_window))
      set(bad TRUE)
    elseif(from_window AND to STREQUAL "shell" AND NOT target STREQUAL "shell/WindowFactories.h")
      set(bad TRUE)
    elseif(from_window AND to_window AND NOT from STREQUAL to)
      set(bad TRUE)
    elseif(from IN_LIST logic_layers AND (to STREQUAL "shell" OR to STREQUAL "common" OR to STREQUAL "root" OR to_window))
      set(bad TRUE)
    endif()
    if(bad)
      string(APPEND violations "  src/${file} includes \"${target}\"\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Forbidden includes between layers:\n${violations}")
endif()
list(LENGTH files count)
message(STATUS "Include rules hold in ${count} files")
