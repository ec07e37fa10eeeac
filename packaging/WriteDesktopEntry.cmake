# Writes the desktop entry of an installed copy that lives in a folder of its own: the program
# and the icon are named by their full paths under the install prefix, which may hold blanks.
# Expects LINTARA_DESKTOP_TEMPLATE; runs at install time.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(NOT IS_ABSOLUTE "${prefix}")
  get_filename_component(prefix "${prefix}" ABSOLUTE)
endif()

# A desktop entry's string values escape the backslash; a quoted Exec argument also escapes the
# characters a shell would read, and a literal percent sign is doubled.
function(desktop_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(desktop_exec_argument out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "`" "\\`" text "${text}")
  string(REPLACE "$" "\\$" text "${text}")
  string(REPLACE "%" "%%" text "${text}")
  desktop_string(text "\"${text}\"")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(prefix MATCHES "[\n\r]")
  message(FATAL_ERROR "A desktop entry cannot name a folder holding a line break: ${prefix}")
endif()
desktop_exec_argument(LINTARA_DESKTOP_EXEC "${prefix}/lintara")
desktop_string(LINTARA_DESKTOP_ICON "${prefix}/share/icons/hicolor/scalable/apps/lintara-lt30276.svg")
set(entry "$ENV{DESTDIR}${prefix}/share/applications/lintara-lt30276.desktop")
configure_file("${LINTARA_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
message(STATUS "Installing: ${entry}")
