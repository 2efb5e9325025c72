# Each fuzz target's input function, built into one plain program (no fuzzer) and replayed over the target's corpus,
# one test per target: a corpus input that fails, or a target that no longer builds, fails here under the normal
# sanitized build. The input functions are renamed at compile time so that all of them fit in one program.
add_executable(fuzz_replay ${CMAKE_CURRENT_LIST_DIR}/FuzzReplay.cpp)
target_compile_options(fuzz_replay PRIVATE ${PELK_WARNINGS})
target_link_libraries(fuzz_replay PRIVATE pelk)

set(PELK_FUZZ_REPLAY_DECLARATIONS "")
set(PELK_FUZZ_REPLAY_TABLE "")
macro(pelk_fuzz_target name source)
  set(fuzz_source ${PROJECT_SOURCE_DIR}/tools/fuzz/${source})
  target_sources(fuzz_replay PRIVATE ${fuzz_source})
  set_source_files_properties(${fuzz_source} PROPERTIES COMPILE_DEFINITIONS
    "LLVMFuzzerTestOneInput=${name}_testOneInput;LLVMFuzzerInitialize=${name}_initialize")
  string(APPEND PELK_FUZZ_REPLAY_DECLARATIONS
    "extern \"C\" int ${name}_testOneInput(const std::uint8_t*, std::size_t);\n"
    "extern \"C\" __attribute__((weak)) int ${name}_initialize(int*, char***);\n")
  string(APPEND PELK_FUZZ_REPLAY_TABLE "    {\"${name}\", ${name}_testOneInput, ${name}_initialize},\n")
  add_test(NAME fuzz_replay.${name} COMMAND fuzz_replay ${name} ${PROJECT_SOURCE_DIR}/tools/fuzz/corpus/${name})
  # A corpus replays in well under a second; an input that hangs fails rather than holding CI.
  set_tests_properties(fuzz_replay.${name} PROPERTIES TIMEOUT 60)
endmacro()

include(${PROJECT_SOURCE_DIR}/tools/fuzz/targets.cmake)

file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fuzz_replay_targets/FuzzReplayTargets.h CONTENT [=[
// Generated from tools/fuzz/targets.cmake; do not edit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

@PELK_FUZZ_REPLAY_DECLARATIONS@
namespace fuzz_replay {

struct Target {
    std::string_view name;
    int (*testOneInput)(const std::uint8_t*, std::size_t);
    // Null for a target without set-up (a weak symbol that nothing defines).
    int (*initialize)(int*, char***);
};

inline const Target TARGETS[] = {
@PELK_FUZZ_REPLAY_TABLE@};

}  // namespace fuzz_replay
]=] @ONLY)
target_include_directories(fuzz_replay PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/fuzz_replay_targets)
