target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LimiterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MixRecorderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundDecoderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundTransformTest.cpp
)
