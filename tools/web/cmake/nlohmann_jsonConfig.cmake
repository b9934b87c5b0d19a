# nlohmann-json for the web build: Debian's header-only library, reached through the web build's own
# include folder (PARAGLIDER_WEB_INCLUDE_DIR holds a link to /usr/include/nlohmann), so the rest of
# /usr/include stays out of the cross build. Built without exceptions: errors end the program.
if(NOT TARGET nlohmann_json::nlohmann_json)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${PARAGLIDER_WEB_INCLUDE_DIR}"
        INTERFACE_COMPILE_DEFINITIONS "JSON_NOEXCEPTION")
endif()
set(nlohmann_json_FOUND TRUE)
