target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DesktopTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaunchArgumentsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Md5Test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemTest.cpp
)
