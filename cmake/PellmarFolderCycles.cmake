# Checks the build makes of the sources themselves, before the libraries compile: each runs again
# whenever a source, a view or a CMakeLists.txt under ROOT changes, and a failed check fails the
# build.
#
#   pellmar_folder_cycles(<target> ROOT <source root> [EXCLUDE_FROM_ALL])
#     no folder includes one that includes it back, no QML module imports one that imports it
#     back (scripts/check-folder-cycles)
#   pellmar_budgets(<target> ROOT <source root> [EXCLUDE_FROM_ALL])
#     folders, files and classes within their budgets (scripts/check-budgets)
function(pellmar_source_check target script what)
  cmake_parse_arguments(ARG "EXCLUDE_FROM_ALL" "ROOT" "" ${ARGN})
  set(patterns "")
  foreach(top IN ITEMS app platform core kit)
    list(APPEND patterns "${ARG_ROOT}/${top}/*.h" "${ARG_ROOT}/${top}/*.cpp" "${ARG_ROOT}/${top}/*.qml"
         "${ARG_ROOT}/${top}/*.js" "${ARG_ROOT}/${top}/CMakeLists.txt")
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(command "${PROJECT_SOURCE_DIR}/scripts/${script}")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${command}" "${ARG_ROOT}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS "${command}" ${sources}
    COMMENT "Checking ${what} ${ARG_ROOT}" VERBATIM)
  if(ARG_EXCLUDE_FROM_ALL)
    add_custom_target(${target} DEPENDS "${stamp}")
  else()
    add_custom_target(${target} ALL DEPENDS "${stamp}")
  endif()
endfunction()

function(pellmar_folder_cycles target)
  pellmar_source_check(${target} check-folder-cycles "that no folder or QML module needs one that needs it back in"
                       ${ARGN})
endfunction()

function(pellmar_budgets target)
  pellmar_source_check(${target} check-budgets "the budgets of the folders, files and classes of" ${ARGN})
endfunction()
