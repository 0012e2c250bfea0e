# Configures the project as a test build without sanitizers, as a profiler or a benchmark's author
# builds it, in a folder of its own, and fails when that does not configure or when a rule it
# wrote carries a value CMake could not find (a flag "…-NOTFOUND" fails only at compile time):
#   cmake -DSOURCE=<source> -DBINARY=<scratch folder> -P PellmarReleaseConfigures.cmake
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BINARY}" -G Ninja
                        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLMAR_BUILD_TESTS=ON
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "A RelWithDebInfo test build does not configure:\n${output}")
endif()
file(STRINGS "${BINARY}/build.ninja" lost REGEX "-NOTFOUND")
if(lost)
  list(JOIN lost "\n" lines)
  message(FATAL_ERROR "A RelWithDebInfo test build configures with values CMake did not find:\n${lines}")
endif()
message(STATUS "A RelWithDebInfo test build configures")
