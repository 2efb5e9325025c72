target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AchievementsScreenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalGameServiceTest.cpp
)
# The screen in a real window runs in the shell's own test program.
target_sources(kit_app_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AchievementsScreenShellTest.cpp
)
