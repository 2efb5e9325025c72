// The main of every test program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Tests run headless whatever the caller's environment: SDL's offscreen video and silent audio.
void setHeadlessDefaults() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef PELK_SOURCE_DIR
    setenv("PELK_SOURCE_DIR", PELK_SOURCE_DIR, 0);
#endif
}

// GoogleTest reports the tests of a suite whose set-up failed as skipped, and CTest would then count them as
// neither run nor failed. Ending the program before that report makes the failure count.
class SuiteSetUpGuard : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& info) override {
        const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        if (suite && suite->ad_hoc_test_result().Failed()) {
            std::printf("[  FAILED  ] %s: the suite's set-up failed\n", info.test_suite_name());
            std::fflush(stdout);
            std::_Exit(1);
        }
    }
};

}  // namespace

// The sanitizer runtime of GCC 12 misreads glibc 2.36's dynamic TLS when it intercepts __tls_get_addr: it records a
// block of GL driver TLS at a bogus address, and the leak check's tracer then dies on it at exit (a fatal error,
// whatever the test did). Without the interception dynamic TLS is still scanned as the heap blocks that the thread
// vectors point to. Weak, so that a test program with options of its own keeps them.
extern "C" __attribute__((weak)) const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
    setHeadlessDefaults();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SuiteSetUpGuard);
    return RUN_ALL_TESTS();
}
