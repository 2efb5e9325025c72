target_sources(kit PRIVATE
)
