# Run by ctest (through a test include file): lists the cases of one test
# program and adds its CTest entries, each with its time-out. See
# OrvTestSuites.cmake. It sets no policy (ctest reads it without any, and a
# policy set here would warn at every run), so lists are searched with list(FIND).

# Adds one entry running the program with the given arguments.
macro(orv_add_listed_test name suite)
  add_test("${name}" "${program}" ${ARGN})
  set(seconds ${default_timeout})
  foreach(pair IN LISTS long_suites)
    if(pair MATCHES "^([^=]+)=([0-9]+)$")
      if("${CMAKE_MATCH_1}" STREQUAL "${suite}")
        set(seconds ${CMAKE_MATCH_2})
      endif()
    endif()
  endforeach()
  set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${work_dir}" TIMEOUT ${seconds})
endmacro()

macro(orv_list_suites target)
  if(NOT EXISTS "${program}")
    add_test(${target}_NOT_BUILT "${program}")
    set_tests_properties(${target}_NOT_BUILT PROPERTIES TIMEOUT ${default_timeout})
  else()
    execute_process(COMMAND "${program}" --gtest_list_tests
                    OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 60)
    if(NOT listed EQUAL 0)
      # An entry that fails, so that a program which cannot list its cases is seen.
      orv_add_listed_test(${target}_CANNOT_LIST "" --gtest_list_tests)
    else()
      string(REPLACE "\n" ";" lines "${listing}")
      set(suite "")
      set(per_case_index -1)
      foreach(line IN LISTS lines)
        if(line MATCHES "^([^ #][^ ]*)\\.")
          set(suite "${CMAKE_MATCH_1}")
          list(FIND per_case "${suite}" per_case_index)
          if(per_case_index EQUAL -1)
            orv_add_listed_test("${suite}" "${suite}" "--gtest_filter=${suite}.*")
          endif()
        elseif(NOT per_case_index EQUAL -1 AND line MATCHES "^  ([^ ]+)")
          set(name "${suite}.${CMAKE_MATCH_1}")
          orv_add_listed_test("${name}" "${suite}" "--gtest_filter=${name}")
        endif()
      endforeach()
    endif()
  endif()
endmacro()
