target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DisplayObjectTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MovieClipTest.cpp
)
