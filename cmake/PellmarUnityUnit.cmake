# Writes one unity unit of test files: cmake -DOUTPUT=<file> -DSOURCES=<a;b;…> -P PellmarUnityUnit.cmake
#
# Each test file is written as a unit of its own: its helpers, fixtures and table types have the
# plain names a file of its own may use, and two files may use the same ones. So each file goes
# into a namespace of its own (inside an unnamed one: nothing of a test file is seen outside it),
# after every header the files include has been included at the top, where headers belong; their
# guards make the files' own includes inside the namespace empty. A file must therefore name its
# own helpers without a leading "::". The unit is rewritten only when its text changes.

string(REPLACE "|" ";" SOURCES "${SOURCES}")
set(headers "")
set(bodies "")
foreach(source IN LISTS SOURCES)
  get_filename_component(folder "${source}" DIRECTORY)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(STRIP "${line}" line)
    # A moc file belongs with the classes of its file, inside its namespace.
    if(line MATCHES "\\.moc\"$")
      continue()
    endif()
    # A header named beside its file is found from here by its full path.
    if(line MATCHES "^#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(named "${CMAKE_MATCH_1}")
      if(EXISTS "${folder}/${named}")
        set(line "#include \"${folder}/${named}\"")
      endif()
    endif()
    list(APPEND headers "${line}")
  endforeach()
  get_filename_component(stem "${source}" NAME_WE)
  string(MAKE_C_IDENTIFIER "${stem}" stem)
  string(APPEND bodies "namespace { namespace unit_${stem} {\n#include \"${source}\"\n} } // namespace unit_${stem}\n\n")
endforeach()
list(REMOVE_DUPLICATES headers)
list(JOIN headers "\n" header_text)
set(text "// Made by the build from test files that each keep their own names; see PellmarUnityUnit.cmake.\n${header_text}\n\n${bodies}")

include("${CMAKE_CURRENT_LIST_DIR}/PellmarWriteIfChanged.cmake")
pellmar_write_if_changed("${OUTPUT}" "${text}")
