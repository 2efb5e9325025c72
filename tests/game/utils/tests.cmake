target_sources(game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AssetNameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventMapTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressBarTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleSaverTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VandrelAssetManagerTest.cpp
)
