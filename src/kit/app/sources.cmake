target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticsDisplay.cpp
)
