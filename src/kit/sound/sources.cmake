target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Limiter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MixRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundChannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundMixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundTransform.cpp
)
