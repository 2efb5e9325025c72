target_sources(game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CompletionDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigurationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConstantsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameServiceAchievementsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameTimeRecorderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutDataAutoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MobileDeviceInfoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleDataStageThemeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleGroupTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleListerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResumeDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SmallRecordsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolutionDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageDataTest.cpp
)
# The developer-tools switch as configured, for the test that it reaches the game.
target_compile_definitions(game_tests PRIVATE PELK_EXPECTED_DEVELOPER_MODE=$<BOOL:${PELK_DEVELOPER_MODE}>)
