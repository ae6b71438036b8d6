# tunelark_warnings(target): the project's warning set on one target.
function(tunelark_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference -Wformat=2)
  if(TUNELARK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
