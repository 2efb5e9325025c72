target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AutoSizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnlyAtlas.cpp
)
