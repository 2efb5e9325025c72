target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ByteReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ByteWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyValueStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StorageFolders.cpp
)
