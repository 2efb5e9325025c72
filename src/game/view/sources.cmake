target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AutoSizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndentView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnlyAtlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PercentageIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridTransitionView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleRender.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StagePageInd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThumbStageCacher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThumbnailCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foldMCFactory.cpp
)
