# The shell opens SDL's offscreen window, whose Mesa path leaks a little at exit: a program of its own, which
# turns leak detection off itself (ApplicationTest.cpp).
pelk_test_program(kit_app_tests kit)
target_sources(kit_app_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationTest.cpp
)
pelk_discover_tests(kit_app_tests)
# A shell that opens no window leaks nothing: with the other kit tests.
target_sources(kit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/InputScriptTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowlessApplicationTest.cpp
)
