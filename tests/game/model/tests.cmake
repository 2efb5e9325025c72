target_sources(game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CellChangePuzzleModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameStateCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameStateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridPuzzleModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridTransitionModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzlePallettModelTest.cpp
)
