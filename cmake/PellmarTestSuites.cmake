# Registers a GoogleTest binary with CTest as one test per suite.
#
# A sanitized test binary costs seconds and hundreds of megabytes just to start, so starting one
# process per case spent more time on starting than on testing. One process per suite keeps
# `ctest -R Suite` useful, lets the plain group run suites in parallel, and still shows the
# failing case by name: GoogleTest prints "[  FAILED  ] Suite.Case" and a crash follows the
# "[ RUN      ] Suite.Case" line of the case it happened in.
#
# The suites are read from the binary itself (`--gtest_list_tests`) when CTest starts, and only
# again after the binary changes. A suite's name decides its group, matching what it needs:
#   …X11      a display and a window manager     label x11
#   …DBus     a session bus and a keyring        label dbus
#   …Session  all of that at once                label session
#   others                                       label plain
# Each group has a time limit per suite; a suite that hangs is ended there and named by CTest.

set(PELLMAR_SUITE_TIMEOUT_plain 600)
set(PELLMAR_SUITE_TIMEOUT_x11 600)
set(PELLMAR_SUITE_TIMEOUT_dbus 600)
set(PELLMAR_SUITE_TIMEOUT_session 900)

# pellmar_add_test_suites(<target> [COST <n>] [PLAIN_ENVIRONMENT <modification>…])
# COST orders the suites of a run that has no timings of its own yet (a fresh clone): CTest
# starts the costlier first, so the long suites of a binary do not end a parallel run alone.
function(pellmar_add_test_suites target)
  cmake_parse_arguments(ARG "" "COST" "PLAIN_ENVIRONMENT" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 1)
  endif()
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.txt")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(timeouts "")
  foreach(group plain x11 dbus session)
    string(APPEND timeouts "set(timeout_${group} ${PELLMAR_SUITE_TIMEOUT_${group}})\n")
  endforeach()
  file(GENERATE OUTPUT "${script}" CONTENT "\
# Made by pellmar_add_test_suites for ${target}; CTest includes it when it starts.
set(exe [==[$<TARGET_FILE:${target}>]==])
set(list_file [==[${list_file}]==])
set(working_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(plain_environment [==[${ARG_PLAIN_ENVIRONMENT}]==])
set(cost ${ARG_COST})
${timeouts}include([==[${PROJECT_SOURCE_DIR}/cmake/PellmarTestSuitesAdd.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
