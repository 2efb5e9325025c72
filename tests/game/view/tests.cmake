target_sources(game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AutoSizerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CornerClipImageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/foldMCFactoryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndentViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnlyAtlasTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PercentageIconTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridTransitionViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridViewScreensTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGridViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzlePallettViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleRenderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReversibleClipTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StagePageIndTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StickerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThumbnailCacheTest.cpp
)
