# Checks two promises of the test tree, run by CTest as the test "hygiene.TestTree":
# every test name is stable and readable (no printed parameter bytes or pointers, so `ctest -R`,
# `--rerun-failed` and CI history can follow a test), and a suite run with an empty home leaves
# that home empty (tests write only inside their own temporary folders).
# Inputs: -DBUILD_DIR=<build folder> -DSUITES=<test executables, ;-separated>

execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N --test-dir ${BUILD_DIR}
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD_DIR}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(bad "")
foreach(line IN LISTS lines)
  if(line MATCHES "Test +#[0-9]+: (.*)$")
    set(name "${CMAKE_MATCH_1}")
    string(LENGTH "${name}" length)
    if(name MATCHES "GetParam|TypeParam|#|[<>]|[0-9A-F][0-9A-F]-[0-9A-F][0-9A-F]-" OR length GREATER 200)
      list(APPEND bad "${name}")
    endif()
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n  " shown)
  message(FATAL_ERROR "test names that are not stable or readable; give the suite a name "
                      "generator:\n  ${shown}")
endif()

set(home ${BUILD_DIR}/hygiene-home)
file(REMOVE_RECURSE ${home})
file(MAKE_DIRECTORY ${home})
foreach(suite IN LISTS SUITES)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} --unset=XDG_DATA_HOME
                          --unset=XDG_CONFIG_HOME --unset=GRIMZEL_DATA_DIR --unset=GRIMZEL_EXTERNAL_DIR
                          ${suite} --gtest_brief=1
    OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE ignored)
  file(GLOB_RECURSE left LIST_DIRECTORIES true ${home}/*)
  if(left)
    list(JOIN left "\n  " shown)
    message(FATAL_ERROR "${suite} wrote into the home folder:\n  ${shown}")
  endif()
endforeach()
file(REMOVE_RECURSE ${home})
