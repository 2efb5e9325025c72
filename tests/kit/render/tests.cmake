target_sources(kit_tests PRIVATE
)
