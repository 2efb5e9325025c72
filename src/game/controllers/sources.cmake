target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridSessionController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridTransitionController.cpp
)
