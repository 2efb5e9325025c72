target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AutoSizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CornerClipImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndentView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnlyAtlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridTransitionView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzlePallettView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReversibleClip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sticker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StickerAnimNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StickerBGFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foldMCFactory.cpp
)
