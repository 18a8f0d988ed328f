# The python3 that the browser tests run with: the first python3 on the PATH
# when it has Selenium, else the system's own (Debian's python3-selenium
# belongs to /usr/bin/python3, which a pyenv or virtual environment earlier on
# the PATH does not see). With neither, a warning says that those tests will
# be skipped, so that a run of ctest that skips them is not taken for a pass.
#
# Run as a script (cmake -DSYSTEM_PYTHON3=... -P browser_python.cmake) it
# only says which one it takes, for the test of this choice.

cmake_policy(VERSION 3.25)

function(startset_browser_python result system)
  find_program(first python3 NO_CACHE)
  set(tried "")
  foreach(python IN ITEMS ${first} ${system})
    if(NOT EXISTS "${python}" OR python IN_LIST tried)
      continue()
    endif()
    list(APPEND tried "${python}")
    execute_process(COMMAND "${python}" -c "import selenium"
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      set(${result} "${python}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  list(JOIN tried ", " tried)
  message(WARNING "No python3 with Selenium (tried: ${tried}): the browser tests of the "
                  "page and the pictures will be skipped, shown as Skipped by ctest. "
                  "Install python3-selenium, or set STARTSET_BROWSER_PYTHON3.")
  set(${result} "" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  startset_browser_python(chosen "${SYSTEM_PYTHON3}")
  message(STATUS "Browser tests run with: ${chosen}")
endif()
