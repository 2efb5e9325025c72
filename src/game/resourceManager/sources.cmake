target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ResLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResReference.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResStoreSound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResStoreTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResStoreTextureATF.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResStoreXML.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResXMLMakerTextureAtlas.cpp
)
