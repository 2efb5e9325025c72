target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/JugglerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScheduledHandleTest.cpp
)
