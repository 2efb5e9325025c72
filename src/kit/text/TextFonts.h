#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "kit/text/BitmapFont.h"

typedef struct _TTF_Font TTF_Font;

namespace kit {

// The fonts text fields can name: TrueType files and bitmap fonts, each registered by name. An unknown name
// falls back to the default font (the first one registered, unless set). One registry per process.
class TextFonts {
public:
    static TextFonts& instance();

    TextFonts();
    ~TextFonts();
    TextFonts(const TextFonts&) = delete;
    TextFonts& operator=(const TextFonts&) = delete;

    // False (and a logged line) when the file is no font. A bold file, when given, serves bold text; without
    // one, bold is synthesised.
    bool registerTrueType(std::string_view name, const std::string& path, const std::string& boldPath = {});
    // The same for a font file's bytes held in memory (a font compiled into the program); the registry keeps them.
    bool registerTrueTypeBytes(std::string_view name, std::vector<std::uint8_t> bytes,
                               std::vector<std::uint8_t> boldBytes = {});
    // Registered under its face name unless a name is given.
    void registerBitmapFont(const std::shared_ptr<BitmapFont>& font, std::string_view name = {});
    bool isRegistered(std::string_view name) const;
    void setDefaultFont(std::string_view name) { _defaultFont = name; }
    const std::string& defaultFont() const { return _defaultFont; }
    // The name itself when registered, else the default font's name.
    std::string resolve(std::string_view name) const;

    // Null unless the resolved name is a bitmap font.
    std::shared_ptr<BitmapFont> bitmapFont(std::string_view name) const;
    // The TrueType font of the resolved name at a pixel size, opened on first use; null when there is none.
    TTF_Font* trueTypeFont(std::string_view name, int pixelSize, bool bold);
    // Forgets every font; for tests.
    void clear();

private:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
    // A face is a file path or, when its bytes are set, those bytes.
    struct TrueTypeFiles {
        std::string regular;
        std::string bold;
        Bytes regularBytes;
        Bytes boldBytes;
    };

    static TTF_Font* openFace(const std::string& path, const Bytes& bytes, int pixelSize);
    void addTrueType(std::string_view name, TrueTypeFiles files);

    std::map<std::string, TrueTypeFiles, std::less<>> _trueTypes;
    std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>> _bitmapFonts;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> _open;
    std::string _defaultFont;
    bool _isInitialised = false;
};

}  // namespace kit
