target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BitmapTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CachedSpriteTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageDecoderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageMatchTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PainterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureAtlasTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureUploadTest.cpp
)
