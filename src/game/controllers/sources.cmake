target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PuzzleMenuController.cpp
)
