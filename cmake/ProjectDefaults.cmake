# Settings every Tunelark build shares, whether the whole program or the
# audio engine on its own (the sanitizer builds).
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

option(TUNELARK_TESTS "Build the tests" OFF)
option(TUNELARK_WERROR "Treat warnings as errors" OFF)

# The build lays out a complete installation folder in build/bin; the
# installation puts the same layout under <prefix>/lib/tunelark (a program's
# private folder, so no multiarch part even for the prefix /usr).
set(TUNELARK_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${TUNELARK_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${TUNELARK_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
include(GNUInstallDirs)
set(TUNELARK_INSTALL_DIR lib/tunelark)

include(${CMAKE_CURRENT_LIST_DIR}/Warnings.cmake)

if(TUNELARK_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
endif()
