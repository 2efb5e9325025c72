target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Touch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchProcessor.cpp
)
