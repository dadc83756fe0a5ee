# The libraries of the browser build: the same as the desktop's, compiled with Emscripten by
# scripts/web into CONTRAIL_WEB_PREFIX (static libraries and their CMake configs). Gives the
# same target names as the desktop's packages.
set(CONTRAIL_WEB_PREFIX "${CMAKE_SOURCE_DIR}/.web-deps/prefix" CACHE PATH
    "Folder of the libraries compiled by scripts/web")
list(PREPEND CMAKE_FIND_ROOT_PATH "${CONTRAIL_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${CONTRAIL_WEB_PREFIX}")

set(ZLIB_INCLUDE_DIR "${CONTRAIL_WEB_PREFIX}/include")
set(ZLIB_LIBRARY "${CONTRAIL_WEB_PREFIX}/lib/libz.a")
set(PNG_PNG_INCLUDE_DIR "${CONTRAIL_WEB_PREFIX}/include")
set(PNG_LIBRARY "${CONTRAIL_WEB_PREFIX}/lib/libpng16.a")
find_package(PNG REQUIRED)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(freetype CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
foreach(lib SDL2_image SDL2_mixer SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
# SDL2_ttf's static config names FreeType's target without finding it.
if(NOT TARGET Freetype::Freetype)
  add_library(Freetype::Freetype ALIAS freetype)
endif()

# The game catches exceptions (a damaged save, a bad scene file): Emscripten leaves them out
# unless asked.
add_compile_options(-fexceptions)

# C++20 names for what this Emscripten's C++ library has only under <experimental/>.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/include")

# Headers only; the host's config would add -isystem /usr/include, which breaks the build.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CONTRAIL_WEB_PREFIX}/include")

# SQLite's amalgamation, compiled by scripts/web.
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION "${CONTRAIL_WEB_PREFIX}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${CONTRAIL_WEB_PREFIX}/include")
