target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AutoSizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnlyAtlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PercentageIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleRender.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StagePageInd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThumbStageCacher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThumbnailCache.cpp
)
