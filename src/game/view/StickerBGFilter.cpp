#include "game/view/StickerBGFilter.h"

#include "kit/render/Program.h"

namespace pelk {

namespace {

// Un-premultiply, halve the way to white, premultiply again: rgb' = 0.5 rgb + 0.5 a. The face's own colour
// (its alpha, the sticker's) is multiplied in last, so a translucent sticker is as translucent on both faces.
const char* FRAGMENT_SOURCE = "precision mediump float;\n"
                              "uniform sampler2D uTexture;\n"
                              "uniform vec4 uMinColor;\n"
                              "uniform vec4 uAddColor;\n"
                              "uniform vec4 uAddPerc;\n"
                              "varying vec2 vTexCoords;\n"
                              "varying vec4 vColour;\n"
                              "void main() {\n"
                              "  vec4 c = max(texture2D(uTexture, vTexCoords), uMinColor);\n"
                              "  c.rgb /= c.a;\n"
                              "  c.rgb = c.rgb * uAddPerc.rgb + uAddColor.rgb;\n"
                              "  c.rgb *= c.a;\n"
                              "  gl_FragColor = c * vColour;\n"
                              "}\n";

}  // namespace

void StickerBGFilter::createPrograms() { setProgram(assembleProgram(FRAGMENT_SOURCE)); }

void StickerBGFilter::activate(int, kit::Program& program, const kit::Texture&) {
    program.setUniform("uMinColor", MIN_COLOR[0], MIN_COLOR[1], MIN_COLOR[2], MIN_COLOR[3]);
    program.setUniform("uAddColor", ADD_COLOR[0], ADD_COLOR[1], ADD_COLOR[2], ADD_COLOR[3]);
    program.setUniform("uAddPerc", ADD_PERC[0], ADD_PERC[1], ADD_PERC[2], ADD_PERC[3]);
}

}  // namespace pelk
