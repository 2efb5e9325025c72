target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ByteReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ByteWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyValueStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StorageFolders.cpp
)
# Where a build that runs from its build tree finds the assets when none lie beside the executable.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/StorageFolders.cpp PROPERTIES
  COMPILE_DEFINITIONS "PELK_SOURCE_ASSETS_DIR=\"${PROJECT_SOURCE_DIR}/assets\"")
