target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundLimit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundManager.cpp
)
