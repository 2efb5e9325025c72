target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopTheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DragGesture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/List.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pressable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollContainer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToggleSwitch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerticalScrollContainer.cpp
)
