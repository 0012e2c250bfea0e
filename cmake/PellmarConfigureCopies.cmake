# Qt 6.4's qt_add_qml_module copies each of a module's QML files and resources into the build
# folder while configuring, every one through a process of its own (`cmake -E copy_if_different`).
# Starting CMake costs about 65 ms on a small virtual machine, and the ~300 copies were 20 s of a
# 33 s configure, which CI pays twice (the build, and the test that configures a release build).
#
# So execute_process is wrapped: that one shape of call is done in this process, with the same
# effect (the file's content copied when it differs; the build rule Qt adds beside it still
# copies the file again whenever it changes). Every other call goes to CMake's own command with
# its arguments exactly as given, and the variables it names are set in the caller's scope.
function(execute_process)
  if(ARGC EQUAL 6 AND ARGV0 STREQUAL "COMMAND" AND ARGV1 STREQUAL CMAKE_COMMAND
     AND ARGV2 STREQUAL "-E" AND ARGV3 STREQUAL "copy_if_different")
    file(COPY_FILE "${ARGV4}" "${ARGV5}" ONLY_IF_DIFFERENT)
    return()
  endif()

  set(_pellmar_call "")
  if(ARGC GREATER 0)
    math(EXPR _pellmar_last "${ARGC} - 1")
    foreach(_pellmar_index RANGE ${_pellmar_last})
      string(APPEND _pellmar_call " [==[${ARGV${_pellmar_index}}]==]")
    endforeach()
  endif()
  cmake_parse_arguments(PARSE_ARGV 0 _pellmar_named ""
                        "OUTPUT_VARIABLE;ERROR_VARIABLE;RESULT_VARIABLE;RESULTS_VARIABLE" "")
  cmake_language(EVAL CODE "_execute_process(${_pellmar_call})")
  foreach(_pellmar_kind IN ITEMS OUTPUT_VARIABLE ERROR_VARIABLE RESULT_VARIABLE RESULTS_VARIABLE)
    set(_pellmar_name "${_pellmar_named_${_pellmar_kind}}")
    if(_pellmar_name)
      set(${_pellmar_name} "${${_pellmar_name}}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
