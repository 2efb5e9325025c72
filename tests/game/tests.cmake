target_sources(game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlatformTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/htmlDecodeTest.cpp
)
