# Install layout (GNUInstallDirs) and the Debian package.
#
#   bin/                          orventa, orventa-cli, orventa-sim
#   share/orventa/                help.txt and lang/ (the language files), found beside the program
#   share/applications/           the desktop entry;  share/metainfo/: its AppStream description
#   share/icons/hicolor/          the icon, as SVG and PNG
#   share/man/man1/               orventa(1), orventa-cli(1), orventa-sim(1)
#   share/bash-completion/        completion for orventa, orventa-cli and orventa-sim
#   share/zsh/vendor-completions/ the same for zsh
#   share/mime/packages/          the parameter file type (*.secp) the desktop entry opens
#   share/doc/orventa/            README.Debian: serial port permissions, where files go; copyright,
#                                 changelog.Debian.gz

set(orventa_app_id pl.orventa.Service)
set(orventa_data_dir ${CMAKE_INSTALL_DATADIR}/orventa)

install(TARGETS orventa-cli orventa-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/lang/help.txt DESTINATION ${orventa_data_dir})
# The help in the other languages, one file per language file's name (help/angielski.txt).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/lang/help/ DESTINATION ${orventa_data_dir}/help)
# Everything else in lang/ is a language file.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/lang/ DESTINATION ${orventa_data_dir}/lang PATTERN "help.txt" EXCLUDE
        PATTERN "help" EXCLUDE)

# Man pages, compressed as Debian wants them.
find_program(ORVENTA_GZIP gzip)
set(orventa_man_pages orventa-cli.1 orventa-sim.1)
if(TARGET orventa)
    list(APPEND orventa_man_pages orventa.1)
endif()
set(orventa_man_outputs)
foreach(page ${orventa_man_pages})
    set(source ${CMAKE_SOURCE_DIR}/data/man/${page})
    if(ORVENTA_GZIP)
        set(output ${CMAKE_BINARY_DIR}/man/${page}.gz)
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
            COMMAND ${ORVENTA_GZIP} -9 -n -c ${source} > ${output}
            DEPENDS ${source} VERBATIM)
        list(APPEND orventa_man_outputs ${output})
    else()
        list(APPEND orventa_man_outputs ${source})
    endif()
endforeach()
add_custom_target(orventa_man_pages ALL DEPENDS ${orventa_man_outputs})
install(FILES ${orventa_man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The notes a Debian user looks for: serial port permissions (group dialout), where files go; the
# copyright file and the changelog, compressed as Debian wants it.
install(FILES ${CMAKE_SOURCE_DIR}/data/README.Debian ${CMAKE_SOURCE_DIR}/data/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(orventa_changelog_source ${CMAKE_SOURCE_DIR}/data/debian/changelog.Debian)
if(ORVENTA_GZIP)
    set(orventa_changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
    add_custom_command(OUTPUT ${orventa_changelog}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
        COMMAND ${ORVENTA_GZIP} -9 -n -c ${orventa_changelog_source} > ${orventa_changelog}
        DEPENDS ${orventa_changelog_source} VERBATIM)
    add_custom_target(orventa_changelog ALL DEPENDS ${orventa_changelog})
    install(FILES ${orventa_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
    install(FILES ${orventa_changelog_source} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Keeps ModemManager off the usual USB serial adapters (udev reads /usr/lib/udev/rules.d; an install
# into another prefix leaves it for the user to copy into /etc/udev/rules.d).
install(FILES ${CMAKE_SOURCE_DIR}/data/udev/60-orventa-serial.rules DESTINATION lib/udev/rules.d)

install(FILES ${CMAKE_SOURCE_DIR}/data/completions/orventa-cli ${CMAKE_SOURCE_DIR}/data/completions/orventa-sim
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/data/completions/zsh/_orventa-cli ${CMAKE_SOURCE_DIR}/data/completions/zsh/_orventa-sim
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

if(TARGET orventa)
    install(TARGETS orventa RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_SOURCE_DIR}/data/${orventa_app_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/data/${orventa_app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${CMAKE_SOURCE_DIR}/data/${orventa_app_id}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${orventa_app_id}.xml)
    install(FILES ${CMAKE_SOURCE_DIR}/data/completions/orventa
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
    install(FILES ${CMAKE_SOURCE_DIR}/data/completions/zsh/_orventa
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
    install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${orventa_app_id}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 16 24 32 48 64 128 256)
        install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${orventa_app_id}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${orventa_app_id}.png)
    endforeach()
endif()

# cpack -G DEB: a package for /usr whose dependencies dpkg-shlibdeps finds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orventa)
set(CPACK_PACKAGE_VENDOR "ORVENTA")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service and diagnostic tool for ORVENTA LPG/CNG injection controllers")
# The long description: CPack puts the summary before it and indents it as Debian wants.
set(CPACK_PACKAGE_DESCRIPTION
"ORVENTA Service finds the sequential gas-injection controller on a serial
port, shows the engine live, edits the installation settings and correction
maps, runs the guided auto-adaptation, reads error codes, working time and
car data, and keeps settings in parameter files.

The package holds the desktop program (orventa), the terminal tool
(orventa-cli) and a virtual controller for training and tests (orventa-sim).")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ORVENTA Service developers")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shell completions the package ships work once bash-completion is there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
