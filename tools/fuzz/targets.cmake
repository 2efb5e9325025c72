# Every fuzz target: its name, which is also its corpus folder tools/fuzz/corpus/<name>, and its source. Read by
# the libFuzzer build (tools/fuzz) and by the corpus replay test (tests/tools/fuzz), each with its own
# pelk_fuzz_target.
pelk_fuzz_target(fuzz_asset_records AssetRecordsFuzz.cpp)
pelk_fuzz_target(fuzz_bitmap_font BitmapFontFuzz.cpp)
pelk_fuzz_target(fuzz_character_references CharacterReferencesFuzz.cpp)
pelk_fuzz_target(fuzz_key_value_store KeyValueStoreFuzz.cpp)
pelk_fuzz_target(fuzz_launch_command LaunchCommandFuzz.cpp)
pelk_fuzz_target(fuzz_layout_auto LayoutAutoFuzz.cpp)
pelk_fuzz_target(fuzz_layout_records LayoutRecordsFuzz.cpp)
pelk_fuzz_target(fuzz_menu_layouts MenuLayoutsFuzz.cpp)
pelk_fuzz_target(fuzz_options_bytes OptionsBytesFuzz.cpp)
pelk_fuzz_target(fuzz_progress_bytes ProgressBytesFuzz.cpp)
pelk_fuzz_target(fuzz_puzzle_record PuzzleRecordFuzz.cpp)
pelk_fuzz_target(fuzz_resume_bytes ResumeBytesFuzz.cpp)
pelk_fuzz_target(fuzz_stage_records StageRecordsFuzz.cpp)
pelk_fuzz_target(fuzz_texture_atlas TextureAtlasFuzz.cpp)
