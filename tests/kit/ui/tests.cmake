target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CheckTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DragGestureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollContainerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerticalScrollContainerTest.cpp
)
