# Run during `cmake --install` (and CPack's staging install): the `current` and bin/drelko links
# of the versioned layout, and the desktop entry, whose Exec names the installed program by its
# full path so that the entry works even where <prefix>/bin is not on the session's PATH.
# DRELKO_VERSION, DRELKO_APP_ID and DRELKO_DESKTOP_TEMPLATE are set by the install rules.

# The desktop entry names the program by the prefix, which must therefore be a full path.
if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_PREFIX}")
    message(FATAL_ERROR "give the installation prefix as a full path, not ${CMAKE_INSTALL_PREFIX}")
endif()
set(drelko_prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# Each link is made beside its place and renamed over it, so that an existing link, even one to
# another version, is replaced in one step.
function(drelko_link target link)
    get_filename_component(folder "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    set(fresh "${link}.new")
    file(REMOVE "${fresh}")
    file(CREATE_LINK "${target}" "${fresh}" SYMBOLIC)
    file(RENAME "${fresh}" "${link}")
    message(STATUS "Installing: ${link} -> ${target}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

drelko_link("versions/${DRELKO_VERSION}" "${drelko_prefix}/lib/drelko/current")
drelko_link("../lib/drelko/current/drelko" "${drelko_prefix}/bin/drelko")

# The desktop entry's Exec value: a path with a space is quoted; characters that would need
# escaping at two levels are refused rather than guessed at.
set(program "${CMAKE_INSTALL_PREFIX}/bin/drelko")
if(program MATCHES "[\"`$\\\\%\n]")
    message(FATAL_ERROR "the installation prefix ${CMAKE_INSTALL_PREFIX} holds a character a "
                        "desktop entry's Exec cannot carry plainly (\" ` $ \\ % or a line break)")
endif()
set(DRELKO_DESKTOP_TRY_EXEC "${program}")
if(program MATCHES "[ \t'><~|&;*?#()]")
    set(DRELKO_DESKTOP_EXEC "\"${program}\"")
else()
    set(DRELKO_DESKTOP_EXEC "${program}")
endif()
set(desktop "${drelko_prefix}/share/applications/${DRELKO_APP_ID}.desktop")
configure_file("${DRELKO_DESKTOP_TEMPLATE}" "${desktop}" @ONLY)
message(STATUS "Installing: ${desktop}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${desktop}")
