# The web build (emscripten): the game as one page, dropfort.html + .js + .wasm + .data.
# The C libraries come from the web cache that scripts/setup-web builds; the header-only ones
# from the Debian packages, through the cache's include folder.
set(DROPFORT_WEB_PREFIX "$ENV{DROPFORT_WEB_CACHE}/prefix" CACHE PATH "static WebAssembly libraries")
foreach(_needed libSDL2.a libz.a)
  if(NOT EXISTS "${DROPFORT_WEB_PREFIX}/lib/${_needed}")
    message(FATAL_ERROR "no ${_needed} in ${DROPFORT_WEB_PREFIX}/lib: run scripts/setup-web")
  endif()
endforeach()

set(_lib "${DROPFORT_WEB_PREFIX}/lib")
add_library(dropfort_deps INTERFACE)
target_include_directories(dropfort_deps SYSTEM INTERFACE
  "${CMAKE_SOURCE_DIR}/cmake/web-include" "${DROPFORT_WEB_PREFIX}/include")
# Not a system folder: searched before emscripten's own (older) SDL headers.
target_include_directories(dropfort_deps INTERFACE "${DROPFORT_WEB_PREFIX}/include/SDL2")
target_link_libraries(dropfort_deps INTERFACE
  "${_lib}/libSDL2_ttf.a" "${_lib}/libfreetype.a" "${_lib}/libSDL2_image.a" "${_lib}/libSDL2.a"
  "${_lib}/libbox2d.a" "${_lib}/libsqlite3.a" "${_lib}/libz.a")
# fmt and spdlog in header-only mode: no compiled part to build for the web.
target_compile_definitions(dropfort_deps INTERFACE
  GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY SPDLOG_HEADER_ONLY
  DROPFORT_SOURCE_DIR="/" DROPFORT_STORE_BUILD=$<BOOL:${DROPFORT_STORE_BUILD}>)
target_compile_options(dropfort_deps INTERFACE -fwasm-exceptions)

# Every source of the game, less the desktop-only backends, plus the browser's.
file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
  engine/*.cpp sdk/*.cpp foundation/*.cpp game/*.cpp tower/*.cpp combat/*.cpp services/*.cpp app/*.cpp)
list(FILTER _sources EXCLUDE REGEX "/engine/platform/(WebRequestModule|MainLoop|PersistentFiles)\\.cpp$")
list(FILTER _sources EXCLUDE REGEX "/engine/[a-z]+/web/")
file(GLOB _web_sources CONFIGURE_DEPENDS engine/*/web/*.cpp)
# The build keys, as the desktop build's (CMakeLists.txt).
set(DROPFORT_SDK_KEY "desktop-house-ads" CACHE STRING "ad-mediation SDK key of this build")
set(DROPFORT_API_KEY "DESKTOPJOURNAL000000000000000000" CACHE STRING "attribution API key of this build")

configure_file(cmake/BuildVersion.cpp.in ${CMAKE_BINARY_DIR}/generated/BuildVersion.cpp @ONLY)

# One program of every object, as the static desktop build links it.
add_executable(dropfort ${_sources} ${_web_sources} ${CMAKE_BINARY_DIR}/generated/BuildVersion.cpp)
set_target_properties(dropfort PROPERTIES SUFFIX ".js")
target_include_directories(dropfort PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(dropfort PRIVATE DROPFORT_SDK_KEY="${DROPFORT_SDK_KEY}" DROPFORT_API_KEY="${DROPFORT_API_KEY}")
target_link_libraries(dropfort PRIVATE dropfort_deps)
dropfort_warnings(dropfort)
# Clang's own warnings, over code written for GCC and a newer libc++ (<coroutine>).
target_compile_options(dropfort PRIVATE -Wno-deprecated-experimental-coroutine -Wno-potentially-evaluated-expression)

set(_page "${CMAKE_SOURCE_DIR}/app/web")
set(_font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
target_link_options(dropfort PRIVATE
  -fwasm-exceptions
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=2MB
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
  -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:--js-library ${_page}/library_dropfort.js"
  "SHELL:--pre-js ${_page}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:--preload-file ${_font}@${_font}")
set_property(TARGET dropfort APPEND PROPERTY LINK_DEPENDS "${_page}/library_dropfort.js" "${_page}/pre.js")
# The page itself: the canvas, and dropfort.js loading the rest.
add_custom_command(TARGET dropfort POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${_page}/dropfort.html" "${CMAKE_BINARY_DIR}/dropfort.html")
