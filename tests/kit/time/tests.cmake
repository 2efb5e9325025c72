target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RunLoopTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WallClockTest.cpp
)
