# Run by `cmake --install` and CPack: installs the desktop entry with its Exec naming the
# installed program by its full path under the prefix of this installation. Given
# PELLMAR_DESKTOP_ENTRY (the entry as written, with Exec=pellmar-clipboard), PELLMAR_BINDIR and
# PELLMAR_APPLICATIONS_DIR (both relative to the prefix).
set(program "${CMAKE_INSTALL_PREFIX}/${PELLMAR_BINDIR}/pellmar-clipboard")
# Inside a quoted Exec argument the desktop entry format reserves these; a prefix holding one
# is refused rather than escaped twice over.
if(program MATCHES "[\"`$\\%\n]")
  message(FATAL_ERROR "The desktop entry cannot name ${program}: the prefix holds a quote, a "
                      "backquote, a dollar, a backslash, a percent sign or a line break.")
endif()
file(READ "${PELLMAR_DESKTOP_ENTRY}" entry)
string(REPLACE "Exec=pellmar-clipboard" "Exec=\"${program}\"" entry "${entry}")
set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${PELLMAR_APPLICATIONS_DIR}")
message(STATUS "Installing: ${folder}/app.orlanthe.vavi.desktop")
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${folder}/app.orlanthe.vavi.desktop" "${entry}")
