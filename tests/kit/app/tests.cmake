# The shell opens SDL's offscreen window, whose Mesa path leaks a little at exit: a program of its own, run
# without leak detection.
pelk_test_program(kit_app_tests kit)
target_sources(kit_app_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationTest.cpp
)
gtest_discover_tests(kit_app_tests
  DISCOVERY_TIMEOUT 120
  PROPERTIES ENVIRONMENT "${PELK_TEST_ENV};ASAN_OPTIONS=detect_leaks=0")
