target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/System.cpp
)
