target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ByteReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ByteWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyValueStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StorageFolders.cpp
)
# Where an installed program finds the assets, from its own folder (bin/ to share/pelk/assets), and where a build
# that runs from its build tree finds them when neither place holds them.
file(RELATIVE_PATH PELK_INSTALLED_ASSETS_DIR "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/pelk/assets")
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/StorageFolders.cpp PROPERTIES
  COMPILE_DEFINITIONS "PELK_INSTALLED_ASSETS_DIR=\"${PELK_INSTALLED_ASSETS_DIR}\";PELK_SOURCE_ASSETS_DIR=\"${PROJECT_SOURCE_DIR}/assets\"")
