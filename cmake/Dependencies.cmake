# Every dependency comes from Debian's packages (see scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(box2d REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(OpenAL REQUIRED)
find_package(CURL REQUIRED)
# libcurl's GnuTLS flavour (libcurl4-gnutls-dev): GnuTLS is loaded with libcurl's LDAP support
# either way, and the OpenSSL flavour sets OpenSSL up as well, pages the headless run keeps.
foreach(_curl_library IN LISTS CURL_LIBRARIES)
  file(REAL_PATH "${_curl_library}" _curl_file)
  if(NOT _curl_file MATCHES "gnutls")
    message(WARNING "libcurl is not the GnuTLS flavour (${_curl_file}); scripts/setup installs it")
  endif()
endforeach()
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Threads REQUIRED)
# Only the tests use OpenSSL: they check our HMAC against it.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(ZLIB REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Where there is ALSA, the engine routes its error lines into the log.
find_package(ALSA)

# What the engine's public headers include: its users compile against these.
add_library(dropfort_public_deps INTERFACE)
target_link_libraries(dropfort_public_deps INTERFACE nlohmann_json::nlohmann_json glm::glm)
target_compile_definitions(dropfort_public_deps INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL)

# What only the engine's sources use.
add_library(dropfort_private_deps INTERFACE)
target_link_libraries(dropfort_private_deps INTERFACE
  box2d::box2d CURL::libcurl SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf OpenAL::OpenAL
  PkgConfig::SNDFILE SQLite::SQLite3 spdlog::spdlog fmt::fmt Threads::Threads ZLIB::ZLIB)
target_compile_definitions(dropfort_private_deps INTERFACE SPDLOG_FMT_EXTERNAL)

if(DROPFORT_SANITIZE)
  list(JOIN DROPFORT_SANITIZE "," _sanitizers)
  add_compile_options(-fsanitize=${_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${_sanitizers})
endif()
