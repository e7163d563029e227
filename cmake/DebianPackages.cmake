# The Debian packages, made by cpack (scripts/package.sh): gatkit37 (the
# library, its tools and the manual), gatkit37-dev (headers, the C interface,
# the Python module, pkg-config's and CMake's files, the door author's
# reference) and zilcho (the game, its sample files, the SysOp's guide). Each
# has the copyright file and the changelog under /usr/share/doc/<package>,
# and manual pages compressed, as Debian has them.
include(GNUInstallDirs)
find_program(GZIP gzip REQUIRED)
set(_gk_packaging ${PROJECT_SOURCE_DIR}/packaging/debian)
set(_gk_work ${PROJECT_BINARY_DIR}/debian)
file(MAKE_DIRECTORY ${_gk_work})

# Compressed without a name or time inside, so that two builds give the same bytes.
function(gk_gzip source target)
  execute_process(COMMAND ${GZIP} -9nc ${source} OUTPUT_FILE ${target} COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

gk_gzip(${_gk_packaging}/changelog ${_gk_work}/changelog.gz)
foreach(page zilcho gatkit-score gatkit-console)
  gk_gzip(${PROJECT_SOURCE_DIR}/docs/man/${page}.1 ${_gk_work}/${page}.1.gz)
endforeach()
install(FILES ${_gk_work}/zilcho.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT game)
install(FILES ${_gk_work}/gatkit-score.1.gz ${_gk_work}/gatkit-console.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT kit)

foreach(component_package kit:gatkit37 dev:gatkit37-dev game:zilcho)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${_gk_packaging}/copyright ${_gk_work}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/docs/door-author-reference.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gatkit37-dev
        COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/docs/sysop-guide.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zilcho COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL kit dev game)
set(CPACK_PACKAGE_NAME gatkit37)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "GATKIT37 maintainers <maintainers@gatkit37.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEV_DEPENDS kit)
set(CPACK_COMPONENT_GAME_DEPENDS kit)
set(CPACK_DEBIAN_KIT_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS python3)
# The loader's cache is brought up to date by dpkg's trigger (cpack's own
# scripts also run ldconfig: lintian's warning about them is explained in the
# SysOp's guide).
set(CPACK_DEBIAN_KIT_PACKAGE_CONTROL_EXTRA ${_gk_packaging}/triggers)
# A description's first line is its summary; cpack indents the rest and
# marks the empty lines between paragraphs.
set(CPACK_COMPONENT_KIT_DESCRIPTION "door kit for Linux bulletin-board systems
GATKIT37 does for a BBS door program everything that is not the door's own:
it reads and writes back the drop files of the common BBS programs, talks
to the caller on a serial line, pty or socket, keeps the SysOp's status
lines and console, score tables and aliases, and traps and logs failures.

This package holds the library, the SysOp's tools gatkit-score and
gatkit-console, and the manual GATEKIT.DOC.")
set(CPACK_COMPONENT_DEV_DESCRIPTION "door kit for Linux bulletin-board systems - development files
GATKIT37 does for a BBS door program everything that is not the door's own.

This package holds what doors are built with: the C++ headers, the C
interface, the Python module, the files for pkg-config and CMake, and the
door author's reference.")
set(CPACK_COMPONENT_GAME_DESCRIPTION "number-guessing door game for bulletin-board systems
ZILCHO is a door game on GATKIT37: the caller guesses a number in a few
tries, against a score table shared by every node of the BBS.

The sample configuration files are in /usr/share/zilcho, the SysOp's guide
in /usr/share/doc/zilcho.")
include(CPack)
