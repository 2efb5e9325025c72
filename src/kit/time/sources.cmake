target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RunLoop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WallClock.cpp
)
