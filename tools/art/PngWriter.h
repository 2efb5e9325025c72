#pragma once
// Writes Cairo image surfaces as PNG files that depend only on their pixels (no time or text chunks), so two
// runs of the generators give the same bytes. Stateless.

#include <cairo.h>

#include <string>

namespace pelk::art {

// Writes RGB when every pixel is opaque, else straight (not premultiplied) RGBA. Throws on an I/O error.
void writePng(cairo_surface_t* surface, const std::string& path);

}  // namespace pelk::art
