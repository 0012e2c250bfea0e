# One area's C++ and views as one static library and one QML module, from the area's folder
# and its concern folders. A view is loaded by its qrc:/<URI path>/<File>.qml address: views keep
# one flat address space, so a view names another by its type alone and the addresses do not
# follow the folders. RESOURCES are extra files, at the addresses given in their aliases where
# RESOURCE_ALIASES gives one and at their paths below the module's address where it does not.
# FOLDERS are further folders (paths from the project's top) whose C++ files join the module: a
# module that serves several areas, each keeping its view-facing types in its own qml/ folder.
#
#   pellmar_qml_area(<target> URI <uri> [FOLDERS <folder>...] [RESOURCES <file>...]
#                    [RESOURCE_ALIASES <alias>...] LINKS <library>...)
# Call from the area's own folder. The kit's widget areas and the application's windows alike
# make their modules with it, so every module has the one shape.
function(pellmar_qml_area target)
  cmake_parse_arguments(PARSE_ARGV 1 area "" "URI" "FOLDERS;RESOURCES;RESOURCE_ALIASES;LINKS")
  qt_add_library(${target} STATIC)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(folder IN LISTS area_FOLDERS)
    file(GLOB served CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    if(NOT served)
      message(FATAL_ERROR "${area_URI}: the folder ${folder} has no C++ files to serve")
    endif()
    list(APPEND sources ${served})
  endforeach()
  file(GLOB_RECURSE views CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.qml")
  foreach(view IN LISTS views)
    get_filename_component(name "${view}" NAME)
    set_source_files_properties("${view}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
  endforeach()
  foreach(resource alias IN ZIP_LISTS area_RESOURCES area_RESOURCE_ALIASES)
    if(alias)
      set_source_files_properties("${resource}" PROPERTIES QT_RESOURCE_ALIAS "${alias}")
    endif()
  endforeach()
  string(REPLACE "." "/" uri_path "${area_URI}")
  qt_add_qml_module(${target}
    URI ${area_URI}
    VERSION 1.0
    RESOURCE_PREFIX /
    OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/${uri_path}"
    NO_PLUGIN
    SOURCES ${sources}
    QML_FILES ${views}
    RESOURCES ${area_RESOURCES})
  pellmar_autogen_follows_sources(${target} "${sources}")
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  # Qt's generated type registrations include each QML type's header by its bare name.
  set(folders "")
  foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    list(APPEND folders "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  target_include_directories(${target} PRIVATE ${folders})
  target_link_libraries(${target} PUBLIC ${area_LINKS})
  pellmar_warnings(${target})
  pellmar_spare_generated_qml(${target})
  pellmar_unity(${target})
endfunction()
