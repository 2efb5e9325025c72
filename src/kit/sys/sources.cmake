target_sources(kit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Desktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeadlessDesktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaunchArguments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Md5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingDesktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/System.cpp
)
