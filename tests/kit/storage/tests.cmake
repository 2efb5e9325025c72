target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ByteStreamTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileLoaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyValueStoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StorageFoldersTest.cpp
)
