# Shared settings of every target the project builds.

include(${CMAKE_CURRENT_LIST_DIR}/PellmarWriteIfChanged.cmake)

# ccache, where it is installed, for every compile. Keyed on paths below the source folder, one
# cache serves every clone of the project on the machine.
find_program(PELLMAR_CCACHE ccache)
set(PELLMAR_CCACHE_LAUNCHER "")
if(PELLMAR_CCACHE)
  set(PELLMAR_CCACHE_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" ${PELLMAR_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${PELLMAR_CCACHE_LAUNCHER})
endif()

# The layered libraries compile through scripts/layer-guard, which fails a unit that reads a
# header of a layer above its own (app -> platform -> core -> kit; inside core
# records -> analysis -> texts -> capture -> models). LAYER names the folder the target's generated units
# (moc, unity) belong to; by default the folder of the CMakeLists that made the target.
function(pellmar_guard_layers target)
  cmake_parse_arguments(ARG "SYNTAX_ONLY" "LAYER" "" ${ARGN})
  if(ARG_LAYER)
    set(layer "${ARG_LAYER}")
  else()
    file(RELATIVE_PATH layer "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(guard "${PROJECT_SOURCE_DIR}/scripts/layer-guard" "--root=${PROJECT_SOURCE_DIR}" "--default=${layer}")
  if(ARG_SYNTAX_ONLY)
    list(APPEND guard --syntax-only)
  else()
    list(APPEND guard ${PELLMAR_CCACHE_LAUNCHER})
  endif()
  set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER "${guard}")
endfunction()

# A folder's sources compile a few at a time in one unit: the headers they share, and the inline
# code of Qt and GoogleTest they use, are then compiled once a batch instead of once a file,
# which is most of the cost of a sanitized build. Generated sources (moc, QML caches) stay alone.
function(pellmar_unity target)
  if(PELLMAR_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PELLMAR_UNITY_BATCH})
  endif()
endfunction()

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
# Its units compile through the layer guard, as part of the layer of its folder.
function(pellmar_library target)
  cmake_parse_arguments(ARG "" "FOLDER" "LINKS;EXCLUDE" ${ARGN})
  set(root "${CMAKE_CURRENT_SOURCE_DIR}")
  set(layer_options "")
  if(ARG_FOLDER)
    set(root "${root}/${ARG_FOLDER}")
    file(RELATIVE_PATH layer "${PROJECT_SOURCE_DIR}" "${root}")
    set(layer_options LAYER "${layer}")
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
  pellmar_guard_layers(${target} ${layer_options})
  pellmar_unity(${target})
endfunction()

# The C++ that qmlcachegen writes for a QML module's views is Qt's, not ours, and shadows its own
# parameters; only those generated files are spared -Wshadow. Each view's file is a translation
# unit that parses the same Qt headers for a few lines of its own, so in a unity build they are
# compiled a batch at a time (each file keeps its own namespace), in a third of the time.
# Call after qt_add_qml_module, in the folder that made the target. With
# PELLMAR_QML_BYTECODE_ONLY the views are compiled to byte code alone.
function(pellmar_spare_generated_qml target)
  if(PELLMAR_QML_BYTECODE_ONLY)
    set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  endif()
  get_target_property(sources ${target} SOURCES)
  set(views "")
  foreach(source IN LISTS sources)
    if(PELLMAR_UNITY AND source MATCHES "/\\.rcc/qmlcache/.+_qml\\.cpp$")
      list(APPEND views "${source}")
    elseif(source MATCHES "/\\.rcc/")
      set_source_files_properties("${source}" PROPERTIES COMPILE_OPTIONS "-Wno-shadow" SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  list(LENGTH views count)
  set(index 0)
  foreach(start RANGE 0 ${count} ${PELLMAR_UNITY_BATCH})
    # The range ends at `count` itself, which is past the list when the views fill whole batches.
    if(start EQUAL count)
      break()
    endif()
    list(SUBLIST views ${start} ${PELLMAR_UNITY_BATCH} batch)
    if(NOT batch)
      break()
    endif()
    set(text "// Generated: the compiled views of ${target}, batch ${index}.\n")
    string(APPEND text "#pragma GCC diagnostic ignored \"-Wshadow\"\n")
    foreach(view IN LISTS batch)
      string(APPEND text "#include \"${view}\"\n")
    endforeach()
    set(unit "${CMAKE_CURRENT_BINARY_DIR}/${target}_view_batches/views_${index}.cpp")
    pellmar_write_if_changed("${unit}" "${text}")
    set_source_files_properties(${batch} PROPERTIES HEADER_FILE_ONLY ON)
    set_source_files_properties("${unit}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_AUTOGEN ON
                                OBJECT_DEPENDS "${batch}")
    target_sources(${target} PRIVATE "${unit}")
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()
