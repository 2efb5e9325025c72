/*
 * Keeps the fonts by name and hands them to text fields. TrueType registrations store where a face
 * comes from, and trueTypeFont opens it on demand and keeps one open font per name, pixel size and
 * boldness in _open. The registry owns these fonts, so a pointer it returns holds until clear() or
 * until its name is registered again as TrueType. Lookups go through resolve(), which puts the
 * default font in place of an unknown name.
 */
#include "kit/text/TextFonts.h"

#include <SDL_ttf.h>

#include "kit/util/Log.h"

namespace kit {

TextFonts& TextFonts::instance() {
    static TextFonts fonts;
    return fonts;
}

TextFonts::TextFonts() {
    // If this fails, both TrueType register methods return false, while bitmap fonts go on
    // working.
    _isInitialised = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!_isInitialised) Log::line(std::string("[TextFonts] no TrueType support: ") + TTF_GetError());
}

TextFonts::~TextFonts() {
    // Fonts have to be closed while the library is still initialised.
    clear();
    if (_isInitialised) TTF_Quit();
}

TTF_Font* TextFonts::openFace(const std::string& path, const Bytes& bytes, int pixelSize) {
    if (!bytes) return TTF_OpenFont(path.c_str(), pixelSize);
    if (bytes->empty()) return nullptr;
    // SDL_ttf reads the bytes for as long as the font is open; the registry closes its fonts before it lets go of them.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 makes SDL_ttf close the stream together with the font.
    return stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
}

bool TextFonts::registerTrueType(std::string_view name, const std::string& path, const std::string& boldPath) {
    if (!_isInitialised) return false;
    TTF_Font* probe = openFace(path, nullptr, 12);
    if (!probe) {
        Log::line("[TextFonts] not a font: " + path);
        return false;
    }
    TTF_CloseFont(probe);
    addTrueType(name, TrueTypeFiles{path, boldPath, nullptr, nullptr});
    return true;
}

bool TextFonts::registerTrueTypeBytes(std::string_view name, std::vector<std::uint8_t> bytes,
                                      std::vector<std::uint8_t> boldBytes) {
    if (!_isInitialised) return false;
    auto regular = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    Bytes bold;
    // Stays null without bold bytes, which is how trueTypeFont knows to synthesise bold.
    if (!boldBytes.empty()) bold = std::make_shared<const std::vector<std::uint8_t>>(std::move(boldBytes));
    for (const Bytes& face : {regular, bold}) {
        if (!face) continue;
        TTF_Font* probe = openFace({}, face, 12);
        // Nothing has been stored yet, so a failed call leaves an earlier registration of the name
        // as it was.
        if (!probe) {
            Log::line("[TextFonts] not a font: " + std::string(name));
            return false;
        }
        TTF_CloseFont(probe);
    }
    addTrueType(name, TrueTypeFiles{{}, {}, std::move(regular), std::move(bold)});
    return true;
}

void TextFonts::addTrueType(std::string_view name, TrueTypeFiles files) {
    // Fonts opened from an earlier registration must go, or trueTypeFont would keep returning the
    // old face from _open.
    for (auto it = _open.begin(); it != _open.end();) {
        if (std::get<0>(it->first) == name) {
            TTF_CloseFont(it->second);
            it = _open.erase(it);
        } else {
            ++it;
        }
    }
    _trueTypes[std::string(name)] = std::move(files);
    // Text fields ask for a bitmap font first, so one left under this name would hide the new
    // face.
    _bitmapFonts.erase(std::string(name));
    if (_defaultFont.empty()) _defaultFont = name;
}

void TextFonts::registerBitmapFont(const std::shared_ptr<BitmapFont>& font, std::string_view name) {
    if (!font) return;
    const std::string key(name.empty() ? std::string_view(font->name()) : name);
    _bitmapFonts[key] = font;
    if (_defaultFont.empty()) _defaultFont = key;
}

bool TextFonts::isRegistered(std::string_view name) const {
    return _trueTypes.find(name) != _trueTypes.end() || _bitmapFonts.find(name) != _bitmapFonts.end();
}

// The default name itself is not checked, so the result may be unregistered or empty; both font
// lookups then return null.
std::string TextFonts::resolve(std::string_view name) const {
    return isRegistered(name) ? std::string(name) : _defaultFont;
}

std::shared_ptr<BitmapFont> TextFonts::bitmapFont(std::string_view name) const {
    auto found = _bitmapFonts.find(resolve(name));
    return found == _bitmapFonts.end() ? nullptr : found->second;
}

TTF_Font* TextFonts::trueTypeFont(std::string_view name, int pixelSize, bool bold) {
    const std::string resolved = resolve(name);
    auto files = _trueTypes.find(resolved);
    if (files == _trueTypes.end() || pixelSize <= 0) return nullptr;
    // Boldness is part of the key because the style is set on the open font: synthesised bold at
    // 24 pixels must not share a font with regular text at 24.
    const auto key = std::make_tuple(resolved, pixelSize, bold);
    auto open = _open.find(key);
    if (open != _open.end()) return open->second;
    const TrueTypeFiles& face = files->second;
    const bool hasBoldFile = bold && (face.boldBytes || !face.bold.empty());
    TTF_Font* font = hasBoldFile ? openFace(face.bold, face.boldBytes, pixelSize)
                                 : openFace(face.regular, face.regularBytes, pixelSize);
    // A failed open is not remembered, so the next call tries again.
    if (!font) return nullptr;
    if (bold && !hasBoldFile) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    _open[key] = font;
    return font;
}

void TextFonts::clear() {
    for (auto& [key, font] : _open) TTF_CloseFont(font);
    _open.clear();
    _trueTypes.clear();
    _bitmapFonts.clear();
    // With no default left, the next font registered becomes the default.
    _defaultFont.clear();
}

}  // namespace kit
