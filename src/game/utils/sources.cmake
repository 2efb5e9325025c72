target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AssetFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetName.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleSaver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VandrelAssetManager.cpp
)
