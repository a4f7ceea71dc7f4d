# Installed the way Debian installs a game: the program in games/, its private libraries in
# lib/dropfort (found through the program's RUNPATH), the resources in share/games/dropfort
# (found relative to the program), and the desktop entry, icons, AppStream metadata and man
# page where the desktop and man look. The games API is a component of its own.
set(DROPFORT_PRIVATE_LIBDIR lib/dropfort)
set(DROPFORT_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

foreach(_lib engine sdk dropfort_system dropfort_app)
  get_target_property(_type ${_lib} TYPE)
  if(_type STREQUAL "SHARED_LIBRARY")
    set_target_properties(${_lib} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${_lib} LIBRARY DESTINATION ${DROPFORT_PRIVATE_LIBDIR} COMPONENT game NAMELINK_SKIP)
  endif()
endforeach()
set_target_properties(dropfort PROPERTIES INSTALL_RPATH "$ORIGIN/../${DROPFORT_PRIVATE_LIBDIR}")
install(TARGETS dropfort RUNTIME DESTINATION games COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION share/games/dropfort COMPONENT game)
install(FILES ${DROPFORT_PACKAGING}/org.dropfort.Dropfort.desktop DESTINATION share/applications COMPONENT game)
install(DIRECTORY ${DROPFORT_PACKAGING}/icons/ DESTINATION share/icons/hicolor COMPONENT game)
install(FILES ${DROPFORT_PACKAGING}/org.dropfort.Dropfort.metainfo.xml DESTINATION share/metainfo COMPONENT game)

# Man pages and the changelog go compressed, as Debian keeps them.
set(_gz ${CMAKE_BINARY_DIR}/packaging)
set(_compressed)
foreach(_file dropfort.6 dropfort-games-api.1 changelog)
  add_custom_command(OUTPUT ${_gz}/${_file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_gz}
    COMMAND gzip -9n -c ${DROPFORT_PACKAGING}/${_file} > ${_gz}/${_file}.gz
    DEPENDS ${DROPFORT_PACKAGING}/${_file} VERBATIM)
  list(APPEND _compressed ${_gz}/${_file}.gz)
endforeach()
add_custom_target(dropfort_packaging_files ALL DEPENDS ${_compressed})
install(FILES ${_gz}/dropfort.6.gz DESTINATION share/man/man6 COMPONENT game)
install(FILES ${DROPFORT_PACKAGING}/copyright DESTINATION share/doc/dropfort COMPONENT game)
install(FILES ${_gz}/changelog.gz DESTINATION share/doc/dropfort RENAME changelog.gz COMPONENT game)

if(TARGET games-api)
  install(PROGRAMS $<TARGET_FILE:games-api> DESTINATION bin RENAME dropfort-games-api COMPONENT gamesapi)
  # Renamed on the way, so not a target install: stripped here when the install strips.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/dropfort-games-api\")
    endif()" COMPONENT gamesapi)
  install(FILES ${DROPFORT_PACKAGING}/dropfort-games-api.service DESTINATION lib/systemd/system COMPONENT gamesapi)
  install(FILES ${_gz}/dropfort-games-api.1.gz DESTINATION share/man/man1 COMPONENT gamesapi)
  install(FILES ${DROPFORT_PACKAGING}/copyright DESTINATION share/doc/dropfort-games-api COMPONENT gamesapi)
  install(FILES ${_gz}/changelog.gz DESTINATION share/doc/dropfort-games-api RENAME changelog.gz
    COMPONENT gamesapi)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
