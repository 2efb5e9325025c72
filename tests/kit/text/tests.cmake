target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BitmapFontTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFieldTest.cpp
)
