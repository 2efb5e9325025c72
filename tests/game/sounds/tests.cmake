target_sources(game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundLimitTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundManagerTest.cpp
)
