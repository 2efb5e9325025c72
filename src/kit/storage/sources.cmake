target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ByteReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ByteWriter.cpp
)
