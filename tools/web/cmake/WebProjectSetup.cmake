# Included right after the top-level project() of the web build (CMAKE_PROJECT_INCLUDE, set by
# tools/web/build-web.sh). It provides what Debian installs natively but the cross build cannot take
# from /usr: Bullet's libraries built for the web, and the glm and nlohmann-json headers through a
# small include folder of links.
#   PARAGLIDER_WEB_INCLUDE_DIR  folder with links to /usr/include/glm and /usr/include/nlohmann
#   PARAGLIDER_WEB_BULLET_DIR   Bullet built by tools/web/build-deps.sh bullet ({include/bullet,lib})
#   PARAGLIDER_WEB_RECAST_DIR   Recast built by tools/web/build-deps.sh recast ({include,lib}); may be empty
if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "WebProjectSetup.cmake is for the Emscripten build only")
endif()
foreach(variable PARAGLIDER_WEB_INCLUDE_DIR PARAGLIDER_WEB_BULLET_DIR)
    if(NOT IS_DIRECTORY "${${variable}}")
        message(FATAL_ERROR "${variable} is not a folder: '${${variable}}'")
    endif()
endforeach()

# Optimised for size: every byte of the program is downloaded before the first frame, and the frame
# rate in the browser is the renderer's, not the code's (-Os kept it; -O2 made the program 12 % larger).
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")

# glm (engine/core/Math.h) for every target of the build.
include_directories(SYSTEM "${PARAGLIDER_WEB_INCLUDE_DIR}")

set(nlohmann_json_DIR "${CMAKE_CURRENT_LIST_DIR}" CACHE PATH "nlohmann-json for the web build" FORCE)

# Bullet: engine/physics links these targets when they exist.
set(_paraglider_bullet_deps_BulletDynamics BulletCollision)
set(_paraglider_bullet_deps_BulletCollision LinearMath)
set(_paraglider_bullet_deps_LinearMath "")
foreach(library BulletDynamics BulletCollision LinearMath)
    add_library(${library} STATIC IMPORTED GLOBAL)
    set_target_properties(${library} PROPERTIES
        IMPORTED_LOCATION "${PARAGLIDER_WEB_BULLET_DIR}/lib/lib${library}.a"
        INTERFACE_INCLUDE_DIRECTORIES "${PARAGLIDER_WEB_BULLET_DIR}/include/bullet"
        INTERFACE_LINK_LIBRARIES "${_paraglider_bullet_deps_${library}}")
endforeach()

# Recast, Detour and DetourCrowd: engine/nav links these targets when they exist.
if(PARAGLIDER_WEB_RECAST_DIR AND IS_DIRECTORY "${PARAGLIDER_WEB_RECAST_DIR}")
    foreach(library Recast Detour DetourCrowd)
        add_library(${library} STATIC IMPORTED GLOBAL)
        set_target_properties(${library} PROPERTIES
            IMPORTED_LOCATION "${PARAGLIDER_WEB_RECAST_DIR}/lib/lib${library}.a"
            INTERFACE_INCLUDE_DIRECTORIES "${PARAGLIDER_WEB_RECAST_DIR}/include")
    endforeach()
endif()
