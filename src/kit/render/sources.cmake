target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Bitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FragmentFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeadlessGl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageMatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureAtlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureUpload.cpp
)
