target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/XmlDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmlElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmlWriter.cpp
)
