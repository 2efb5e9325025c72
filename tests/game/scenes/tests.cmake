target_sources(game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GamePlayTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuScreenshotTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RootTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TablePuzzleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableResumeTest.cpp
)
