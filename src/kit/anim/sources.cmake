target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DelayedCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Juggler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Transitions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tween.cpp
)
