# nlohmann/json for a cross build. The library is headers only, so the build machine's copy
# (Debian's nlohmann-json3-dev) serves any target; but its package config names /usr/include,
# which must not come before the target's own C library headers. This points a folder of the
# build tree holding just nlohmann/ at those headers instead.
find_path(DRELKO_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT DRELKO_JSON_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
endif()
set(drelko_json_dir ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${drelko_json_dir})
file(CREATE_LINK ${DRELKO_JSON_INCLUDE}/nlohmann ${drelko_json_dir}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${drelko_json_dir})
