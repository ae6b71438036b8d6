# The floors of the program. Each subsystem folder is one static library
# whose headers are reached as "<folder>/<name>.h" through an include root
# of its own: a build folder holding a single link named after the source
# folder. A library sees its own root and the roots of the libraries it
# links; since libraries only link downward, an include that runs upward
# names a folder the compiler cannot find, and the build refuses it.

# The floors, lowest first, the folders of one floor side by side. The
# build adds the folders in this order, and a library may link only the
# libraries (tunelark_<folder>) of folders named before its own: those of
# lower floors, and on the lowest floor platform/ links core/.
set(TUNELARK_FLOORS
  "core platform resources"
  "skin desktop handoff"
  "directory playback settings about"
  "traymenu"
  "app")

# tunelark_floor_folders(out): every floor's folders, lowest first.
function(tunelark_floor_folders out)
  string(REPLACE " " ";" folders "${TUNELARK_FLOORS}")
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# tunelark_folder_rank(folder out): the folder's place in that order; -1 for
# a folder that is on no floor.
function(tunelark_folder_rank folder out)
  tunelark_floor_folders(folders)
  list(FIND folders ${folder} rank)
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

set(TUNELARK_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# tunelark_include_root(folder): the root that makes "folder/..." resolve.
function(tunelark_include_root folder out)
  set(root ${TUNELARK_INCLUDE_ROOTS}/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# tunelark_library(name FOLDER folder SOURCES ... LINKS ...): the library of
# one folder; LINKS are the libraries of the floors beneath it (and Qt).
function(tunelark_library name)
  cmake_parse_arguments(L "" "FOLDER" "SOURCES;LINKS" ${ARGN})
  tunelark_folder_rank(${L_FOLDER} rank)
  if(rank EQUAL -1)
    message(FATAL_ERROR "${L_FOLDER}/ is on no floor of TUNELARK_FLOORS")
  endif()
  foreach(link IN LISTS L_LINKS)
    if(link MATCHES "^tunelark_(.+)$")
      tunelark_folder_rank(${CMAKE_MATCH_1} below)
      if(NOT below EQUAL -1 AND NOT below LESS rank)
        message(FATAL_ERROR "${L_FOLDER}/ links ${link}: it may link only folders named before it in TUNELARK_FLOORS")
      endif()
    endif()
  endforeach()
  add_library(${name} STATIC ${L_SOURCES})
  tunelark_include_root(${L_FOLDER} root)
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${L_LINKS})
  tunelark_warnings(${name})
endfunction()
