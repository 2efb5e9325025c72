target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CellChangePuzzleModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridPuzzleModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridTransitionModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzlePallettModel.cpp
)
