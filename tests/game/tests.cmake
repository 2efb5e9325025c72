target_sources(game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConsoleOverlayTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmbedTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InvokerAndroidTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PelkClip_resizeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pelk_AndroidTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pelk_AndroidResumeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformAndroidAssetsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformAndroidServiceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformAndroidTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressTransferTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animIntroTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/htmlDecodeTest.cpp
)
# Checks the embedding helper itself on a binary file and a file in a subfolder.
pelk_embed_files(game_tests
  NAMESPACE embedtest
  HEADER embedtest/EmbeddedFiles.h
  BASE_DIR ${PROJECT_SOURCE_DIR}/tests/fixtures/embed
  FILES
    bytes.bin
    sub/text.txt
)
