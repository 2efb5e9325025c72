target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MLColour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MLImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MLLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MLNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MLTrigger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuLayoutFactory.cpp
)
