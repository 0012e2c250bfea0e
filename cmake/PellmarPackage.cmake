# What an installation holds beyond the programs, and the Debian package made of it.
#
# `cmake --install` installs what every install() rule names without building anything, so a
# build that made only the application could not be installed. PellmarInstallSet builds all of
# it; `make run`, `make install` and `make package` build that target.
include(GNUInstallDirs)

set(pellmar_package_name pellmar-clipboard)
set(pellmar_doc_dir "${CMAKE_INSTALL_DATADIR}/doc/${pellmar_package_name}")

# The desktop entry starts the program by the path it is installed at, written when it is
# installed (the prefix of `cmake --install --prefix` or of the package): a desktop launches an
# entry's bare name only from the PATH of its session, which need not hold ~/.local/bin.
install(CODE "set(PELLMAR_DESKTOP_ENTRY \"${PROJECT_SOURCE_DIR}/app/shell/app.orlanthe.vavi.desktop\")
              set(PELLMAR_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
              set(PELLMAR_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")")
install(SCRIPT "${PROJECT_SOURCE_DIR}/cmake/PellmarInstallDesktopEntry.cmake")
install(FILES "${PROJECT_SOURCE_DIR}/app/shell/app.orlanthe.vavi.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" DESTINATION "${pellmar_doc_dir}")
# Debian keeps a package's changelog compressed at the highest level and without the name and
# time of the file in the gzip header, so that two builds give the same bytes.
set(pellmar_changelog "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
add_custom_command(OUTPUT "${pellmar_changelog}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/packaging"
  COMMAND gzip -9 -n -c "${PROJECT_SOURCE_DIR}/packaging/changelog" > "${pellmar_changelog}"
  DEPENDS "${PROJECT_SOURCE_DIR}/packaging/changelog"
  COMMENT "Compressing the package's changelog")
install(FILES "${pellmar_changelog}" DESTINATION "${pellmar_doc_dir}")

add_custom_target(PellmarInstallSet ALL DEPENDS "${pellmar_changelog}")
add_dependencies(PellmarInstallSet pellmar-clipboard pellmar-media-bridge)

# `make install` and `make package` build PellmarInstallSet themselves; the install step must not
# wait for every test and benchmark of the build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# The Debian package. Its libraries' packages come from dpkg-shlibdeps; what the program loads
# without linking (QML modules, image readers) comes from the list scripts/install-deps installs.
file(STRINGS "${PROJECT_SOURCE_DIR}/packaging/runtime-packages" pellmar_runtime_lines)
set(pellmar_runtime_packages "")
foreach(line IN LISTS pellmar_runtime_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line)
    list(APPEND pellmar_runtime_packages "${line}")
  endif()
endforeach()
list(JOIN pellmar_runtime_packages ", " pellmar_depends)

set(PELLMAR_PACKAGE_MAINTAINER "Pellmar <clipboard@orlanthe.app>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${pellmar_package_name})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PELLMAR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clipboard history with a floating panel")
# Debian shows the long description as written; its lines stay under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Pellmar Clipboard keeps every copy you make (plain and rich text, links,\n"
    "images, files, colours and code) in a history sealed with AES-GCM on your\n"
    "disk, its key held by the desktop keyring, and gives it back in a floating\n"
    "panel opened by a global shortcut and in a library window. Choosing a copy\n"
    "puts it back on the clipboard and pastes it into the application that was\n"
    "in front. For X11 desktops.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELLMAR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${pellmar_depends}")
# The history's key lives in a Secret Service; gnome-keyring is the desktop's usual one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS gnome-keyring)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
