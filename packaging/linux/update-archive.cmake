# The Linux update package and its manifest, as the game's updater takes them
# (host/update/update_manifest.hpp, versioned_install.hpp):
#
#     drelko-<version>-linux-<arch>.tar.gz          the version folder's contents, drelko at the top
#     drelko-<version>-linux-<arch>.tar.gz.minisig  its minisign signature
#     linux.json                                    the manifest naming both
#
# Run as `cmake -P update-archive.cmake` with
#     -DBUILD_DIR=<build tree>  -DOUTPUT_DIR=<folder>  [-DARCH=x86_64]  [-DVERSION=<version>]
#     [-DSOURCE_DIR=<the repository: a signing key inside it is refused>]
# and from the environment (so that no value passes through a shell's text):
#     DRELKO_SIGNING_KEY    the minisign secret-key file; without it only the unsigned archive is
#                           made (a manifest needs the signature)
#     DRELKO_RELEASE_URL    where the portal serves the package from, ending in "/" (by default
#                           the build's portal at /updates/drelko/)
#     DRELKO_RELEASE_NOTES  the manifest's notes
# VERSION defaults to the build's own; naming another version is for tests of the updater.

cmake_minimum_required(VERSION 3.25)

foreach(required BUILD_DIR OUTPUT_DIR)
    if(NOT ${required})
        message(FATAL_ERROR "update-archive: -D${required}=… is required")
    endif()
endforeach()
if(NOT ARCH)
    set(ARCH x86_64)
endif()

# The key is checked before anything is made. It never lives in the repository (nor in its build
# trees), where a commit or a copied folder would take it along.
set(key "$ENV{DRELKO_SIGNING_KEY}")
if(NOT key STREQUAL "")
    if(NOT EXISTS "${key}")
        message(FATAL_ERROR "update-archive: no signing key at ${key}")
    endif()
    if(SOURCE_DIR)
        file(REAL_PATH "${key}" real_key)
        file(REAL_PATH "${SOURCE_DIR}" real_source)
        cmake_path(IS_PREFIX real_source "${real_key}" NORMALIZE key_in_repository)
        if(key_in_repository)
            message(FATAL_ERROR "update-archive: the signing key ${key} is inside the "
                                "repository ${SOURCE_DIR}: keep it outside")
        endif()
    endif()
endif()

# A staging installation, stripped: its version folder is exactly what the package holds.
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
set(stage "${OUTPUT_DIR}/.stage")
file(REMOVE_RECURSE "${stage}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${stage}" --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(READ_SYMLINK "${stage}/lib/drelko/current" in_use)
set(version_folder "${stage}/lib/drelko/${in_use}")
string(REGEX REPLACE "^versions/" "" built_version "${in_use}")
if(NOT VERSION)
    set(VERSION "${built_version}")
endif()
# The version becomes a folder name on the player's machine and a file name here.
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+(-[0-9A-Za-z.-]+)?(\\+[0-9A-Za-z.-]+)?$")
    message(FATAL_ERROR "update-archive: \"${VERSION}\" is not a semantic version")
endif()

# The entries are named one by one ("drelko", not "./drelko"): the updater refuses paths with a
# "." segment. Owners are zeroed; the updater keeps permission bits only.
set(name "drelko-${VERSION}-linux-${ARCH}.tar.gz")
set(archive "${OUTPUT_DIR}/${name}")
file(GLOB entries RELATIVE "${version_folder}" "${version_folder}/*")
list(SORT entries)
file(REMOVE "${archive}" "${archive}.minisig" "${OUTPUT_DIR}/linux.json")
execute_process(COMMAND tar --create --gzip --file "${archive}" --directory "${version_folder}"
                        --owner=0 --group=0 --numeric-owner --sort=name -- ${entries}
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${stage}")
message(STATUS "update-archive: ${archive}")

if(key STREQUAL "")
    message(STATUS "update-archive: DRELKO_SIGNING_KEY is not set: the archive is unsigned and "
                   "no linux.json was written")
    return()
endif()
# minisign asks for the key's password on the terminal, if it has one.
execute_process(COMMAND minisign -S -s "${key}" -m "${archive}" -x "${archive}.minisig"
                        -t "drelko ${VERSION} linux-${ARCH}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND base64 -w0 "${archive}.minisig" OUTPUT_VARIABLE signature
                COMMAND_ERROR_IS_FATAL ANY)

# The manifest. Values are checked or escaped before they become JSON text.
function(json_string out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(url_base "$ENV{DRELKO_RELEASE_URL}")
if(url_base STREQUAL "")
    set(url_base "${DEFAULT_URL_BASE}")
endif()
if(NOT url_base MATCHES "^https?://[^ \"\\\\?#]+/$")
    message(FATAL_ERROR "update-archive: DRELKO_RELEASE_URL must be an http or https address "
                        "ending in /, not \"${url_base}\"")
endif()
set(notes "$ENV{DRELKO_RELEASE_NOTES}")
if(notes STREQUAL "")
    set(notes "drelko ${VERSION}")
endif()
string(TIMESTAMP pub_date "%Y-%m-%dT%H:%M:%SZ" UTC)

json_string(j_version "${VERSION}")
json_string(j_notes "${notes}")
json_string(j_date "${pub_date}")
json_string(j_url "${url_base}${name}")
json_string(j_signature "${signature}")
set(manifest "{}")
string(JSON manifest SET "${manifest}" version "${j_version}")
string(JSON manifest SET "${manifest}" notes "${j_notes}")
string(JSON manifest SET "${manifest}" pub_date "${j_date}")
string(JSON manifest SET "${manifest}" platforms "{}")
string(JSON manifest SET "${manifest}" platforms "linux-${ARCH}"
       "{\"url\": ${j_url}, \"signature\": ${j_signature}}")
file(WRITE "${OUTPUT_DIR}/linux.json" "${manifest}\n")
message(STATUS "update-archive: ${OUTPUT_DIR}/linux.json")
