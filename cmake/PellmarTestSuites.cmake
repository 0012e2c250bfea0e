# Registers a GoogleTest binary with CTest as one test per suite, and its plain suites again in
# batches of a few for the plain group to run.
#
# A sanitized test binary costs seconds and hundreds of megabytes just to start, so starting one
# process per case spent more time on starting than on testing, and one per suite still spent
# most of the plain group's time there. The plain group runs batches of neighbouring suites in
# parallel; the test of a single suite keeps `ctest -R '^Suite$'` useful. Either way the failing
# case is named: GoogleTest prints "[  FAILED  ] Suite.Case" and a crash follows the
# "[ RUN      ] Suite.Case" line of the case it happened in.
#
# The suites are read from the binary itself (`--gtest_list_tests`) when CTest starts, and only
# again after the binary changes. A suite's name decides its group, matching what it needs:
#   …X11      a display and a window manager     label x11
#   …DBus     a session bus and a keyring        label dbus
#   …Session  all of that at once                label session
#   others                                       label plain (batches), single (each alone)
# Each group has a time limit per suite (the plain group per batch); a suite that hangs is ended
# there and named by CTest.

set(PELLMAR_SUITE_TIMEOUT_plain 600)
set(PELLMAR_SUITE_TIMEOUT_x11 600)
set(PELLMAR_SUITE_TIMEOUT_dbus 600)
set(PELLMAR_SUITE_TIMEOUT_session 900)
set(PELLMAR_SUITE_TIMEOUT_plain_batch 900)
# Suites a plain batch holds: enough that starting processes no longer counts, few enough that
# the last batches of a parallel run still end together.
set(PELLMAR_PLAIN_SUITES_PER_PROCESS 8 CACHE STRING "Plain test suites run in one process")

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
  foreach(group plain x11 dbus session plain_batch)
    string(APPEND timeouts "set(timeout_${group} ${PELLMAR_SUITE_TIMEOUT_${group}})\n")
  endforeach()
  file(GENERATE OUTPUT "${script}" CONTENT "\
# Made by pellmar_add_test_suites for ${target}; CTest includes it when it starts.
set(exe [==[$<TARGET_FILE:${target}>]==])
set(list_file [==[${list_file}]==])
set(working_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(plain_environment [==[${ARG_PLAIN_ENVIRONMENT}]==])
set(cost ${ARG_COST})
set(plain_batch_size ${PELLMAR_PLAIN_SUITES_PER_PROCESS})
${timeouts}include([==[${PROJECT_SOURCE_DIR}/cmake/PellmarTestSuitesAdd.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
