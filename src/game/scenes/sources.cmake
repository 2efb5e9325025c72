target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Game.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Root.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Table.cpp
)
