target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AchievementsScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Analytics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalGameService.cpp
)
