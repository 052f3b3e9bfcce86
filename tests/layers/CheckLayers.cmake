# Keeps the layers honest: every source file may include only from its own
# folder and the folders below it. Run as a test:
#   cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
# It fails naming each file and include that reaches upwards.

cmake_minimum_required(VERSION 3.25)

# Folder -> the project folders its files may include from (itself included).
set(_low platform core services document)
set(allowed_platform platform)
set(allowed_platform/qt platform platform/qt)
set(allowed_platform/test platform platform/test)
set(allowed_core platform core)
set(allowed_services platform core services)
set(allowed_document ${_low})
set(allowed_accounting ${_low} accounting)
set(allowed_reports ${_low} accounting reports)
set(allowed_export ${_low} accounting export)
set(allowed_import ${_low} accounting import)
set(allowed_startpage ${_low} accounting startpage)
set(allowed_grid ${_low} platform/qt grid)
set(allowed_app ${_low} accounting reports export import startpage app)
set(allowed_app/frame ${_low} platform/qt accounting reports export import startpage grid app app/frame)

# The folders an include can name; the longest match wins (app/frame before app).
set(project_folders app/frame platform/qt platform/test platform core services document
    accounting reports export import startpage grid app)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: give -DSOURCE_DIR=<repository>")
endif()

function(folder_of path out)
  foreach(folder IN LISTS project_folders)
    if(path MATCHES "^${folder}/[^/]+$")
      set(${out} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(violations "")
set(checked 0)
foreach(top IN ITEMS platform core services document accounting reports export import startpage grid app)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${top}/*.h ${SOURCE_DIR}/${top}/*.cpp)
  foreach(file IN LISTS files)
    folder_of(${file} own)
    if(NOT own)
      list(APPEND violations "${file}: lies in no known layer folder")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*$" "\\1" target "${line}")
      folder_of(${target} target_folder)
      if(NOT target_folder)
        continue() # a header beside the file or outside the project
      endif()
      if(NOT target_folder IN_LIST allowed_${own})
        list(APPEND violations "${file}: includes \"${target}\" from ${target_folder}/, above ${own}/")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "CheckLayers: no source files found under ${SOURCE_DIR}")
endif()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes that reach upwards:\n  ${text}")
endif()
message(STATUS "CheckLayers: ${checked} files include only from their own layer or below")
