target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RandomTest.cpp
)
