target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BlendMode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CachedSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplayObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplayObjectContainer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Matrix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshBatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MovieClip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Quad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Stage.cpp
)
