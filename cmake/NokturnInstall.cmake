# Where an install puts the programs and their files, and the Debian package made from it
# (`make deb`): the programs in PREFIX/bin, the data files in PREFIX/share/nokturn, the manual
# pages, the completion, the desktop entry and the copyright under PREFIX/share. The package
# installs the same files with the prefix /usr.
include(GNUInstallDirs)

# The programs find an installed data directory the same way from their own directory, so that
# an install under any prefix (and the package, staged under another one) finds its data.
file(RELATIVE_PATH NOKTURN_DATA_FROM_PROGRAMS ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/nokturn)
target_compile_definitions(nokturn_system PRIVATE NOKTURN_DATA_FROM_PROGRAMS="${NOKTURN_DATA_FROM_PROGRAMS}/")
# The one version number of both programs and the package.
target_compile_definitions(nokturn_cli PRIVATE NOKTURN_VERSION="${PROJECT_VERSION}")
target_compile_definitions(nokturn_app PRIVATE NOKTURN_VERSION="${PROJECT_VERSION}")

# Manual pages, English and Czech, packed as Debian wants them (gzip -9, no name or time in the
# header, so the same page packs to the same bytes).
set(NOKTURN_MAN_PAGES)
foreach(page IN ITEMS nokturn.1 nokturn-report.1 cs/nokturn.1 cs/nokturn-report.1)
  set(packed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  get_filename_component(dir ${packed} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(OUTPUT ${packed}
    COMMAND sh -c "exec \"$0\" -9nc \"$1\" > \"$2\"" ${NOKTURN_GZIP} ${CMAKE_SOURCE_DIR}/man/${page} ${packed}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page} VERBATIM)
  list(APPEND NOKTURN_MAN_PAGES ${packed})
endforeach()

set(NOKTURN_MAINTAINER "the nokturn authors <nokturn@example.org>")

# The documentation: the copyright file with the licence, and a changelog of this version.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE NOKTURN_LICENSE)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
string(TIMESTAMP NOKTURN_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND sh -c "exec \"$0\" -9nc \"$1\" > \"$2\"" ${NOKTURN_GZIP} ${CMAKE_BINARY_DIR}/doc/changelog
          ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog VERBATIM)
add_custom_target(nokturn_docs ALL DEPENDS ${NOKTURN_MAN_PAGES} ${CMAKE_BINARY_DIR}/doc/changelog.gz)

install(TARGETS nokturn nokturn-report DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${NOKTURN_DATA} DESTINATION ${CMAKE_INSTALL_DATADIR}/nokturn)
foreach(page IN LISTS NOKTURN_MAN_PAGES)
  file(RELATIVE_PATH name ${CMAKE_BINARY_DIR}/man ${page})
  get_filename_component(language ${name} DIRECTORY)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man1)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/nokturn-report.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME nokturn-report)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/nokturn.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nokturn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "planner for observers of eclipsing binary stars")
set(CPACK_PACKAGE_DESCRIPTION "From a star catalog nokturn predicts when the minima of brightness of
eclipsing binaries occur and whether each one can be watched from the
observer's site: a dark sky between the twilights and the star above a
chosen altitude. It writes the one-night report (every star with a minimum
in the dark part of a night) and the one-star report (the minima of one star
between two dates).

The package holds the full-screen text-mode program nokturn, with menus,
dialogs and editor windows in Czech, the batch tool nokturn-report that
writes the same reports to standard output, and a catalog of 322 eclipsing
binaries.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${NOKTURN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
