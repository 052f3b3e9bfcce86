# Registers a GoogleTest program with CTest as one entry per test suite (one
# process runs all of a suite's cases; a failure still names its case in the
# output). Suites named in PER_CASE get one entry per case instead: they start
# processes or wait, and run best spread over the jobs.
#
# Every entry has a time-out, so that a hang is a failure with a name:
# ORV_TEST_TIMEOUT seconds, or what LONG gives its suite ("Suite=seconds").
#
# The cases are listed when ctest starts, from the built program, so adding a
# test needs no new configure run.
set(ORV_TEST_TIMEOUT 600)

function(orv_add_test_suites target)
  cmake_parse_arguments(ARG "" "" "PER_CASE;LONG" ${ARGN})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(program \"$<TARGET_FILE:${target}>\")
set(per_case \"${ARG_PER_CASE}\")
set(long_suites \"${ARG_LONG}\")
set(default_timeout ${ORV_TEST_TIMEOUT})
set(work_dir \"${CMAKE_CURRENT_BINARY_DIR}\")
include(\"${ORV_LIST_SUITES_SCRIPT}\")
orv_list_suites(${target})
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

set(ORV_LIST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/OrvListSuites.cmake)
