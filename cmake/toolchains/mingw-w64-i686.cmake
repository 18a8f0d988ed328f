# 32-bit Windows, built with MinGW-w64. Its programs need a Wine able to run
# 32-bit code, so no test runner is set here.
set(MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR X86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
