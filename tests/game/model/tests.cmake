target_sources(game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameStateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridPuzzleModelTest.cpp
)
