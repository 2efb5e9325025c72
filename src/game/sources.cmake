target_sources(pelk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConsoleOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InvokerAndroid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PelkClip_resize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pelk_Android.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformAndroid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animIntro.cpp
  ${CMAKE_CURRENT_LIST_DIR}/htmlDecode.cpp
)
