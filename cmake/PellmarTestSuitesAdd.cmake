# Included by CTest through the script pellmar_add_test_suites writes for one test binary, with
# exe, list_file, working_directory, plain_environment, cost, plain_batch_size and timeout_<group>
# set. Adds one test per GoogleTest suite of that binary, and the plain group's batches of them.

include("${CMAKE_CURRENT_LIST_DIR}/PellmarDisplayEnvironment.cmake")

if(NOT EXISTS "${exe}")
  add_test("${list_file}_NOT_BUILT" "${exe}")
  return()
endif()

# The binary is asked for its suites only when it is newer than the list kept from last time.
if(NOT EXISTS "${list_file}" OR "${exe}" IS_NEWER_THAN "${list_file}")
  # Listing needs no display, whichever group is about to run.
  set(platform "$ENV{QT_QPA_PLATFORM}")
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND "${exe}" --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed
                  TIMEOUT 120)
  if(platform STREQUAL "")
    unset(ENV{QT_QPA_PLATFORM})
  else()
    set(ENV{QT_QPA_PLATFORM} "${platform}")
  endif()
  if(NOT listed EQUAL 0)
    file(REMOVE "${list_file}")
    message(WARNING "${exe} could not list its tests (${listed}):\n${listing_errors}")
    add_test("${exe}_LISTING_FAILED" "${exe}" --gtest_list_tests)
    return()
  endif()
  # Suite lines start in the first column and end in a dot, perhaps followed by a comment
  # that names the type of a typed suite; case lines are indented.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  string(REPLACE ";" "\n" suites_text "${suites}")
  file(WRITE "${list_file}" "${suites_text}\n")
endif()

file(STRINGS "${list_file}" suites)
set(plain_suites "")
foreach(suite IN LISTS suites)
  if(suite MATCHES "X11$")
    set(group x11)
  elseif(suite MATCHES "DBus$")
    set(group dbus)
  elseif(suite MATCHES "Session$")
    set(group session)
  else()
    # A plain suite is also a test of its own, for `ctest -R '^Suite$'`; the plain group runs
    # it inside a batch (below), so its label names no group.
    set(group plain)
    list(APPEND plain_suites "${suite}")
  endif()
  add_test("${suite}" "${exe}" "--gtest_filter=${suite}.*")
  set(label ${group})
  if(group STREQUAL "plain")
    set(label single)
  endif()
  set_tests_properties("${suite}" PROPERTIES LABELS ${label} TIMEOUT ${timeout_${group}} COST ${cost}
                                             WORKING_DIRECTORY "${working_directory}")
  if(group STREQUAL "plain" AND plain_environment)
    set_tests_properties("${suite}" PROPERTIES ENVIRONMENT_MODIFICATION "${plain_environment}")
  endif()
  if(group STREQUAL "x11" OR group STREQUAL "session")
    pellmar_display_environment("${suite}" display_environment)
    set_tests_properties("${suite}" PROPERTIES ENVIRONMENT_MODIFICATION "${display_environment}")
  endif()
endforeach()

# The plain group runs its suites a few to a process, neighbours in the binary's order: a
# sanitized process of a 200 MB binary costs about a second of CPU just to start and end (the
# sanitizer's set-up, faulting in the binary, the leak scan), which was nearly half of what the
# plain group spent when each suite had a process of its own.
get_filename_component(binary "${exe}" NAME)
list(LENGTH plain_suites plain_count)
set(batch 0)
set(first 0)
while(first LESS plain_count)
  list(SUBLIST plain_suites ${first} ${plain_batch_size} members)
  list(TRANSFORM members APPEND ".*")
  list(JOIN members ":" filter)
  math(EXPR batch "${batch} + 1")
  set(number "${batch}")
  if(batch LESS 10)
    set(number "0${batch}")
  endif()
  set(name "${binary}/plain-${number}")
  add_test("${name}" "${exe}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES LABELS plain TIMEOUT ${timeout_plain_batch} COST ${cost}
                                            WORKING_DIRECTORY "${working_directory}")
  if(plain_environment)
    set_tests_properties("${name}" PROPERTIES ENVIRONMENT_MODIFICATION "${plain_environment}")
  endif()
  math(EXPR first "${first} + ${plain_batch_size}")
endwhile()
