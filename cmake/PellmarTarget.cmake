# Shared settings of every target the project builds.

function(pellmar_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Woverloaded-virtual -Wno-missing-field-initializers)
  if(PELLMAR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Public, so every file that includes the project's headers is compiled under the same rules
  # as the headers were written for.
  target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                             QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)
endfunction()

# Qt's automatic moc in CMake 3.25 does not notice that a re-glob added a source file to an
# existing build, so a new Q_OBJECT class would fail to compile or link until the build folder
# is wiped. Forgetting the autogen stamp whenever the source list changes makes it run again.
function(pellmar_autogen_follows_sources target sources)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen_sources.txt")
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT previous STREQUAL "${sources}")
    file(WRITE "${list_file}" "${sources}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()

# A library made of every source below its folder (or below FOLDER within it); new files join
# it without touching CMake. EXCLUDE takes regular expressions of paths left to other targets.
function(pellmar_library target)
  cmake_parse_arguments(ARG "" "FOLDER" "LINKS;EXCLUDE" ${ARGN})
  set(root "${CMAKE_CURRENT_SOURCE_DIR}")
  if(ARG_FOLDER)
    set(root "${root}/${ARG_FOLDER}")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${root}/*.cpp" "${root}/*.h")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${target} STATIC ${sources})
  pellmar_autogen_follows_sources(${target} "${sources}")
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  pellmar_warnings(${target})
endfunction()

# The C++ that qmlcachegen writes for a QML module's views is Qt's, not ours, and shadows its own
# parameters; only those generated files are spared -Wshadow. Call after qt_add_qml_module, in the
# folder that made the target.
function(pellmar_spare_generated_qml target)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "/\\.rcc/qmlcache/")
      set_source_files_properties("${source}" PROPERTIES COMPILE_OPTIONS "-Wno-shadow")
    endif()
  endforeach()
endfunction()
