# Installing and packaging.
#
# An install prefix is a folder of its own for the tool: the programs at its top, the empty
# MASTER, PROJECTS and LANGUAGE folders beside them (where a writable copy keeps its data), the
# icon and a desktop entry under share/. Installing again replaces the programs and leaves the
# folders' contents and Lintara.xml alone.
#
# The Debian package puts the programs under /opt/lintara-lt30276 and the desktop entry and the
# icon in the system's places; users cannot write there, so the tool keeps its data in each
# user's data folder instead.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
  # /usr/local would spread the tool's folders over a shared tree.
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/Lintara LT30276" CACHE PATH "Install folder" FORCE)
endif()
# `cmake --install` and the package take what is built; the scripts build only what they need.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(LINTARA_PACKAGE_NAME lintara-lt30276)
set(LINTARA_SYSTEM_PROGRAM_DIR /opt/${LINTARA_PACKAGE_NAME})

# The icon: drawn as SVG, rendered to the 256 px PNG at build time.
find_program(LINTARA_RSVG_CONVERT rsvg-convert)
if(NOT LINTARA_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) renders the application icon; "
                      "scripts/setup.sh installs it.")
endif()
set(icon_svg ${CMAKE_CURRENT_LIST_DIR}/${LINTARA_PACKAGE_NAME}.svg)
set(icon_png ${CMAKE_BINARY_DIR}/packaging/${LINTARA_PACKAGE_NAME}.png)
add_custom_command(
  OUTPUT ${icon_png}
  COMMAND ${LINTARA_RSVG_CONVERT} --width 256 --height 256 --output ${icon_png} ${icon_svg}
  DEPENDS ${icon_svg}
  COMMENT "Rendering the application icon")
add_custom_target(lintara_icon ALL DEPENDS ${icon_png})

# Programs: the top of the prefix, or the program folder of the package.
install(TARGETS lintara lintara-cli RUNTIME DESTINATION . COMPONENT programs)
# Beside them the SNMP module, which lintara opens from its own folder when it serves SNMP.
install(TARGETS lintara-snmp LIBRARY DESTINATION . COMPONENT programs)
install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps COMPONENT icon)
install(FILES ${icon_png} DESTINATION share/icons/hicolor/256x256/apps COMPONENT icon)

# A folder of its own: the data folders and a desktop entry naming the programs where they are.
foreach(folder MASTER PROJECTS LANGUAGE)
  install(DIRECTORY DESTINATION ${folder} COMPONENT folders)
endforeach()
install(CODE "set(LINTARA_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/${LINTARA_PACKAGE_NAME}.desktop.in\")
include(\"${CMAKE_CURRENT_LIST_DIR}/WriteDesktopEntry.cmake\")" COMPONENT desktop-entry)

# The package's desktop entry: the program by its fixed path, the icon by its theme name.
set(LINTARA_DESKTOP_EXEC ${LINTARA_SYSTEM_PROGRAM_DIR}/lintara)
set(LINTARA_DESKTOP_ICON ${LINTARA_PACKAGE_NAME})
configure_file(${CMAKE_CURRENT_LIST_DIR}/${LINTARA_PACKAGE_NAME}.desktop.in
               ${CMAKE_BINARY_DIR}/packaging/system/${LINTARA_PACKAGE_NAME}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/system/${LINTARA_PACKAGE_NAME}.desktop
        DESTINATION share/applications COMPONENT system-desktop-entry EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${LINTARA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Marvolt")
set(CPACK_PACKAGE_CONTACT "Marvolt <info@marvolt.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Configuration tool of the GX30276 BACnet / SNMP converter")
set(CPACK_PACKAGE_DESCRIPTION
    "Lintara LT30276 creates configurations of the GX30276 converter, sets its communication\n\
parameters, fills its BACnet and SNMP point tables, exports BACnet EDE and SNMP MIB files and\n\
compiles the converter's memory image.")
set(CPACK_DEBIAN_PACKAGE_NAME ${LINTARA_PACKAGE_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.marvolt.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # the libraries the programs link, found by dpkg-shlibdeps
# Qt loads the platform plugin at run time, where dpkg-shlibdeps cannot see it; without it the
# window does not open. The workbook library, too, is opened only when a workbook is written.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libxlsxwriter4")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};programs;${LINTARA_SYSTEM_PROGRAM_DIR}"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};icon;/usr"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};system-desktop-entry;/usr")
include(CPack)
