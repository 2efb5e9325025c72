target_sources(pelk PRIVATE
)
