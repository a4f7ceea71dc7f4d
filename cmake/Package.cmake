# Debian packages by CPack (`cpack -G DEB` in the build folder, or scripts/package): dropfort
# (the game) and dropfort-games-api (the service), their library dependencies computed by
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dropfort)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Dropfort developers")
set(CPACK_PACKAGE_CONTACT "The Dropfort developers <dev@dropfort.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://dropfort.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game)
if(TARGET games-api)
  list(APPEND CPACK_COMPONENTS_ALL gamesapi)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME dropfort)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The resources link their fonts to Debian's.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_COMPONENT_GAME_DESCRIPTION "casual 2D physics game: drop, merge and storm a tower
Ball-men drop into your tower; two of a kind that touch merge into one of
the next rank. Open the doors and they march out to fight the red tower's
ball-men. Bring the red tower down to win the level.")

set(CPACK_DEBIAN_GAMESAPI_PACKAGE_NAME dropfort-games-api)
set(CPACK_DEBIAN_GAMESAPI_PACKAGE_SECTION net)
set(CPACK_DEBIAN_GAMESAPI_PACKAGE_SUGGESTS postgresql)
set(CPACK_COMPONENT_GAMESAPI_DESCRIPTION "games API service for Dropfort
Stores the analytics sessions the game posts and answers its settings,
in SQLite on one machine or in PostgreSQL shared by several servers.
Runs as a systemd service of its own unprivileged user on loopback.")

include(CPack)
