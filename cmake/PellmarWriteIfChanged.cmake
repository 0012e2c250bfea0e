# pellmar_write_if_changed(<file> <text>): writes the file only when its text differs, so what is
# built from a generated file is not built again when nothing in it changed.
function(pellmar_write_if_changed path text)
  set(previous "")
  if(EXISTS "${path}")
    file(READ "${path}" previous)
  endif()
  if(NOT previous STREQUAL text)
    file(WRITE "${path}" "${text}")
  endif()
endfunction()
