# The bundle information list of an application: a small JSON document compiled into the program
# as the resource ":/app.orlanthe/Info.json", read by kit::BundleInfo.
#
#   pellmar_bundle_info(target IDENTIFIER app.orlanthe.vavi VERSION 1.0.0 BUILD 1 [TEST_TAG tag])
#
# A test build passes PELLMAR_TEST_TAG at configure time to give every application it builds a
# test tag; the tag must be plain letters, digits, ".", "-" or "_" because it names folders.
set(PELLMAR_TEST_TAG "" CACHE STRING "Test tag compiled into the applications (empty: none)")

function(pellmar_bundle_info target)
  cmake_parse_arguments(ARG "" "IDENTIFIER;VERSION;BUILD;TEST_TAG" "" ${ARGN})
  set(PELLMAR_BUNDLE_IDENTIFIER "${ARG_IDENTIFIER}")
  set(PELLMAR_BUNDLE_SHORT_VERSION "${ARG_VERSION}")
  set(PELLMAR_BUNDLE_VERSION "${ARG_BUILD}")
  set(tag "${ARG_TEST_TAG}")
  if(tag STREQUAL "")
    set(tag "${PELLMAR_TEST_TAG}")
  endif()
  set(PELLMAR_BUNDLE_TEST_TAG_MEMBER "")
  if(NOT tag STREQUAL "")
    string(LENGTH "${tag}" tag_length)
    if(NOT tag MATCHES "^[A-Za-z0-9._-]+$" OR tag STREQUAL "." OR tag STREQUAL ".." OR tag_length GREATER 64)
      message(FATAL_ERROR "pellmar_bundle_info: test tag '${tag}' may hold only up to 64 letters, digits, '.', '-' and '_', and is neither '.' nor '..'")
    endif()
    set(PELLMAR_BUNDLE_TEST_TAG_MEMBER ",\n  \"PellmarTestTag\": \"${tag}\"")
  endif()
  foreach(value IN ITEMS "${ARG_IDENTIFIER}" "${ARG_VERSION}" "${ARG_BUILD}")
    if(NOT value MATCHES "^[A-Za-z0-9._-]+$")
      message(FATAL_ERROR "pellmar_bundle_info: '${value}' is not a plain identifier or version")
    endif()
  endforeach()
  set(info "${CMAKE_CURRENT_BINARY_DIR}/${target}_bundle/Info.json")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/Info.json.in" "${info}" @ONLY)
  set_source_files_properties("${info}" PROPERTIES QT_RESOURCE_ALIAS Info.json)
  qt_add_resources(${target} "${target}_bundle_info" PREFIX "/app.orlanthe" FILES "${info}")
endfunction()
