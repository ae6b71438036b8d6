# The floors of the program. Each subsystem folder is one static library
# whose headers are reached as "<folder>/<name>.h" through an include root
# of its own: a build folder holding a single link named after the source
# folder. A library sees its own root and the roots of the libraries it
# links; since libraries only link downward, an include that runs upward
# names a folder the compiler cannot find, and the build refuses it.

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
  add_library(${name} STATIC ${L_SOURCES})
  tunelark_include_root(${L_FOLDER} root)
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${L_LINKS})
  tunelark_warnings(${name})
endfunction()
