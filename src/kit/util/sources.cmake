target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Number.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Random.cpp
)
