target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BGLoaderBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompletionData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutDataAuto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutItemAuto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutPropertyAuto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutVarAuto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MobileDeviceInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleLister.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolutionData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundGroupData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StampData.cpp
)
