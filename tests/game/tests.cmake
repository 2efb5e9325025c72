target_sources(game_tests PRIVATE
    bytes.bin
    sub/text.txt
  ${CMAKE_CURRENT_LIST_DIR}/EmbedTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformAndroidTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/htmlDecodeTest.cpp
  BASE_DIR ${PROJECT_SOURCE_DIR}/tests/fixtures/embed
  FILES
  HEADER embedtest/EmbeddedFiles.h
  NAMESPACE embedtest
# Checks the embedding helper itself on a binary file and a file in a subfolder.
)
pelk_embed_files(game_tests
)
