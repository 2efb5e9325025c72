target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LocalGameServiceTest.cpp
)
