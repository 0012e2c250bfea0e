# The build fails when folders include each other, or QML modules import each other
# (scripts/check-folder-cycles): the check runs before the libraries compile and again whenever a
# source, a view or a CMakeLists.txt under ROOT changes.
#
#   pellmar_folder_cycles(<target> ROOT <source root> [EXCLUDE_FROM_ALL])
function(pellmar_folder_cycles target)
  cmake_parse_arguments(ARG "EXCLUDE_FROM_ALL" "ROOT" "" ${ARGN})
  set(patterns "")
  foreach(top IN ITEMS app platform core kit)
    list(APPEND patterns "${ARG_ROOT}/${top}/*.h" "${ARG_ROOT}/${top}/*.cpp" "${ARG_ROOT}/${top}/*.qml"
         "${ARG_ROOT}/${top}/CMakeLists.txt")
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(script "${PROJECT_SOURCE_DIR}/scripts/check-folder-cycles")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${script}" "${ARG_ROOT}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS "${script}" ${sources}
    COMMENT "Checking that no folder or QML module of ${ARG_ROOT} needs one that needs it back" VERBATIM)
  if(ARG_EXCLUDE_FROM_ALL)
    add_custom_target(${target} DEPENDS "${stamp}")
  else()
    add_custom_target(${target} ALL DEPENDS "${stamp}")
  endif()
endfunction()
