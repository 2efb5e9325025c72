target_sources(game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridControllerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridSessionControllerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridTransitionControllerTest.cpp
)
