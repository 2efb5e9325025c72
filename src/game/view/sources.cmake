target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AutoSizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndentView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnlyAtlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridTransitionView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foldMCFactory.cpp
)
