target_sources(game_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AutoSizerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CreditsPageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnlyAtlasTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StagePageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TitlePageTest.cpp
)
