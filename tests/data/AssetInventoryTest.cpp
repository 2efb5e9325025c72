// Every asset the game names exists in the folder it is loaded from, in the form its loader reads.

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ShippedInventory.h"

namespace {

using pelk::test::Named;
using pelk::test::UI_TEXTURES;

namespace fs = std::filesystem;

const fs::path ASSETS = fs::path(PELK_SOURCE_DIR) / "assets";

struct Size {
    int w = 0;
    int h = 0;
};

// The numbers as the atlas XML states them. The frame size is that of the picture before trimming;
// it stays 0 when the XML gives none, because IntAttribute answers 0 for a missing attribute.
struct SubTexture {
    int x = 0, y = 0, w = 0, h = 0;
    int frameWidth = 0, frameHeight = 0;
};

struct Atlas {
    std::string imageName;
    // Measured from the decoded picture, not taken from the XML.
    Size image;
    std::map<std::string, SubTexture> regions;
};

// Decodes the whole picture instead of only its header, so damaged pixel data can show up as a
// failure too. The 4 asks for RGBA output and does not affect the size.
std::optional<Size> decodedSize(const fs::path& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        return std::nullopt;
    }
    stbi_image_free(pixels);
    return Size{w, h};
}

// Gives nothing when the XML does not load, the root is not a TextureAtlas with an imagePath, or
// the picture it names does not decode. Callers therefore need only one check for the pair of
// files.
std::optional<Atlas> readAtlas(const fs::path& xmlPath) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(xmlPath.string().c_str()) != tinyxml2::XML_SUCCESS) {
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root == nullptr || std::string(root->Name()) != "TextureAtlas" || root->Attribute("imagePath") == nullptr) {
        return std::nullopt;
    }
    Atlas atlas;
    atlas.imageName = root->Attribute("imagePath");
    // The imagePath is taken relative to the folder of the XML.
    const auto size = decodedSize(xmlPath.parent_path() / atlas.imageName);
    if (!size) {
        return std::nullopt;
    }
    atlas.image = *size;
    for (const auto* sub = root->FirstChildElement("SubTexture"); sub != nullptr;
         sub = sub->NextSiblingElement("SubTexture")) {
        atlas.regions[sub->Attribute("name")] = {sub->IntAttribute("x"),          sub->IntAttribute("y"),
                                                 sub->IntAttribute("width"),      sub->IntAttribute("height"),
                                                 sub->IntAttribute("frameWidth"), sub->IntAttribute("frameHeight")};
    }
    return atlas;
}

// Every texture of a folder by name: loose images and the sub-textures of its atlases.
struct TextureFolder {
    // For a sub-texture this is the size of its region in the atlas, not its frame size. Being a
    // sorted map, it also gives names in ascending order, which withPrefix passes on.
    std::map<std::string, Size> textures;
    // File names without folder or extension: "sheet.png" is kept as "sheet".
    std::vector<std::string> atlasImages;
    // One entry for each time a name was met again; the size met first stays in textures.
    std::vector<std::string> duplicates;
};

// Works in two passes, atlases before loose images, because an image can be told apart as an atlas
// page only once every XML has been read. Files that cannot be read are reported as test failures
// and left out, and the rest of the folder is still gathered.
TextureFolder readFolder(const fs::path& folder) {
    TextureFolder result;
    std::vector<fs::path> xmls;
    std::vector<fs::path> images;
    // The iterator visits files in no fixed order and does not enter subfolders, so paths are
    // sorted by kind first and read afterwards.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".xml") {
            xmls.push_back(entry.path());
        } else if (entry.path().extension() == ".png") {
            images.push_back(entry.path());
        }
    }
    const auto record = [&](const std::string& name, Size size) {
        // emplace leaves an existing entry alone and reports false, which is how a duplicate is
        // noticed.
        if (!result.textures.emplace(name, size).second) {
            result.duplicates.push_back(name);
        }
    };
    for (const fs::path& xml : xmls) {
        const auto atlas = readAtlas(xml);
        if (!atlas) {
            // ADD_FAILURE lets the function go on; the ASSERT macros return without a value and
            // cannot be used in a function that returns one.
            ADD_FAILURE() << "unreadable atlas " << xml;
            continue;
        }
        result.atlasImages.push_back(fs::path(atlas->imageName).stem().string());
        for (const auto& [name, region] : atlas->regions) {
            record(name, {region.w, region.h});
        }
    }
    for (const fs::path& image : images) {
        const std::string stem = image.stem().string();
        // An atlas page only holds other textures and is no texture itself. The page of an atlas
        // that could not be read is not in this list and is recorded as a loose image.
        if (std::find(result.atlasImages.begin(), result.atlasImages.end(), stem) != result.atlasImages.end()) {
            continue;
        }
        const auto size = decodedSize(image);
        if (!size) {
            ADD_FAILURE() << "undecodable image " << image;
            continue;
        }
        record(stem, *size);
    }
    return result;
}

std::vector<std::string> withPrefix(const std::map<std::string, Size>& textures, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& [name, size] : textures) {
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        if (name.rfind(prefix, 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// The name is the file stem before "_full.xml" or "_half.xml"; colours is how many numbered
// squares, from sq1 on, the atlas must hold.
struct ThemeAtlas {
    const char* name;
    int colours;
};

constexpr ThemeAtlas THEME_ATLASES[] = {{"theme1", 4},    {"theme2", 4},    {"theme3", 4},    {"theme4", 4},
                                        {"theme5Col", 5}, {"themeConv", 5}, {"themePat1", 4}, {"themePat2", 4},
                                        {"themePat3", 4}, {"themePat4", 4}};

TEST(ThemeAtlases, everyColourHasASquareStillAndTheSameFoldFramesAtBothSizes) {
    for (const ThemeAtlas& theme : THEME_ATLASES) {
        // Declared outside the size loop so that one count binds both sizes. The first colour of
        // the full atlas sets it: if sq1 has 20 fold frames there, every other colour, in the half
        // atlas as well, must have 20. The -1 marks that no count is known yet.
        int fullFrames = -1;
        for (const bool half : {false, true}) {
            const std::string file = std::string(theme.name) + (half ? "_half.xml" : "_full.xml");
            const fs::path folder = ASSETS / (half ? "themeTextures_png_half" : "themeTextures_png");
            SCOPED_TRACE(file);
            const auto atlas = readAtlas(folder / file);
            ASSERT_TRUE(atlas.has_value());
            for (const auto& [name, r] : atlas->regions) {
                // A region may touch the right and bottom edges, hence <= for the far sides.
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= atlas->image.w && r.y + r.h <= atlas->image.h)
                    << name << " lies outside the image";
            }
            const int frameSide = half ? 72 : 150;
            // Goes one past the colour count on purpose: for a theme of 4, k runs from 1 to 5, and
            // sq5 must be absent.
            for (int k = 1; k <= theme.colours + 1; ++k) {
                const std::string stem = "sq" + std::to_string(k);
                const auto still = atlas->regions.find(stem + "_static_0000");
                int frames = 0;
                for (const auto& [name, r] : atlas->regions) {
                    // The underscore after the number keeps "sq1" from also counting frames of a
                    // name such as "sq10_fold_".
                    if (name.rfind(stem + "_fold_", 0) == 0) {
                        ++frames;
                        EXPECT_EQ(r.w, frameSide) << name;
                        EXPECT_EQ(r.h, frameSide) << name;
                    }
                }
                if (k > theme.colours) {
                    EXPECT_EQ(still, atlas->regions.end()) << "a colour beyond the theme's count";
                    EXPECT_EQ(frames, 0);
                    // Needed because still is the end iterator here and the checks below
                    // dereference it.
                    continue;
                }
                ASSERT_NE(still, atlas->regions.end()) << stem;
                EXPECT_EQ(still->second.w, still->second.h) << stem << " is not square";
                // A lower bound only, so larger stills pass; fold frames, by contrast, must have
                // the exact side.
                EXPECT_GE(still->second.w, half ? 136 : 284) << stem;
                EXPECT_GE(frames, 16) << stem;
                EXPECT_LE(frames, 24) << stem;
                if (fullFrames < 0) {
                    fullFrames = frames;
                }
                EXPECT_EQ(frames, fullFrames) << stem << " folds in a different number of frames";
            }
        }
    }
}

// Both folders are read whole, then checked in three steps: the listed names against the 1x
// folder, a few textures for squareness, and each 1x texture against its 2x twin.
TEST(InterfaceTextures, everyNameExistsAtOneXAndAtExactlyTwiceThePixels) {
    const TextureFolder one = readFolder(ASSETS / "textures_png" / "1x");
    const TextureFolder two = readFolder(ASSETS / "textures_png" / "2x");
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(one.duplicates.empty()) << one.duplicates.front();
    EXPECT_TRUE(two.duplicates.empty()) << two.duplicates.front();
    for (const std::string& image : one.atlasImages) {
        // readFolder already skips loose images with these names, so a hit can come only from a
        // sub-texture called like an atlas page.
        EXPECT_EQ(one.textures.count(image), 0u) << "a texture bears its atlas image's name: " << image;
    }
    for (const Named& texture : UI_TEXTURES) {
        const auto found = one.textures.find(texture.name);
        ASSERT_NE(found, one.textures.end()) << texture.name;
        // An entry whose width is 0 or less asks only that the texture exists.
        if (texture.w > 0) {
            EXPECT_EQ(found->second.w, texture.w) << texture.name;
            EXPECT_EQ(found->second.h, texture.h) << texture.name;
        }
    }
    // Square where the game centres by height alone or resizes to a square.
    for (const char* name : {"roundStickers_perfectGold", "roundStickers_ok", "roundStickers_fail", "buttonBlack",
                             "paperDiamondBLTR"}) {
        EXPECT_EQ(one.textures.at(name).w, one.textures.at(name).h) << name;
    }
    // Equal counts, together with a twin for every 1x name, prove that the 2x folder has no extra
    // names.
    EXPECT_EQ(one.textures.size(), two.textures.size());
    for (const auto& [name, size] : one.textures) {
        const auto twin = two.textures.find(name);
        ASSERT_NE(twin, two.textures.end()) << name << " has no 2x twin";
        EXPECT_EQ(twin->second.w, 2 * size.w) << name;
        EXPECT_EQ(twin->second.h, 2 * size.h) << name;
    }
}

TEST(InterfaceTextures, clipFramesComeInNameOrderWithTheirCellSize) {
    const TextureFolder one = readFolder(ASSETS / "textures_png" / "1x");
    // The sorted map returns these in name order, so numbered frames play in sequence only if
    // their numbers are padded to equal length.
    const auto press = withPrefix(one.textures, "press_shadow");
    const auto corner = withPrefix(one.textures, "palette_fold_0");
    EXPECT_GE(press.size(), 2u);
    EXPECT_GE(corner.size(), 2u);
    for (const std::string& name : press) {
        EXPECT_EQ(one.textures.at(name).w, 64) << name;
        EXPECT_EQ(one.textures.at(name).h, 64) << name;
    }
    for (const std::string& name : corner) {
        // Only widths are compared, and with the first frame; heights may differ. front() is
        // reached only when the list has an entry.
        EXPECT_EQ(one.textures.at(name).w, one.textures.at(corner.front()).w) << name;
    }
}

TEST(StartupPictures, splashAndPreloadAtlasExistAtBothScales) {
    const auto splash = decodedSize(ASSETS / "embedded" / "Background.png");
    const auto splashHD = decodedSize(ASSETS / "embedded" / "BackgroundHD.png");
    // Both must be present before the dereferences below, so this stops the test instead of
    // letting it go on.
    ASSERT_TRUE(splash && splashHD);
    EXPECT_EQ(splash->w, 640);
    EXPECT_EQ(splash->h, 1136);
    EXPECT_EQ(splashHD->w, 1280);
    EXPECT_EQ(splashHD->h, 2272);
    const auto preload = readAtlas(ASSETS / "embedded" / "preload.xml");
    const auto preloadHD = readAtlas(ASSETS / "embedded" / "preloadHD.xml");
    ASSERT_TRUE(preload && preloadHD);
    for (const char* name : {"Default_logo_Both", "titleSquare", "loadingCircle", "loadingText"}) {
        // Fatal as well, because at() throws for a missing name.
        ASSERT_EQ(preload->regions.count(name), 1u) << name;
        ASSERT_EQ(preloadHD->regions.count(name), 1u) << name;
        const SubTexture& one = preload->regions.at(name);
        const SubTexture& two = preloadHD->regions.at(name);
        // Trimmed regions may differ by a pixel of anti-aliasing; their frames may not.
        EXPECT_NEAR(two.w, 2 * one.w, 2) << name;
        EXPECT_NEAR(two.h, 2 * one.h, 2) << name;
        EXPECT_EQ(two.frameWidth, 2 * one.frameWidth) << name;
        EXPECT_EQ(two.frameHeight, 2 * one.frameHeight) << name;
    }
    // The doubling check above also passes when both frames are 0, that is, when the XML gives
    // none. The logo must really have a frame, so that is asked for separately.
    EXPECT_GT(preload->regions.at("Default_logo_Both").frameWidth, 0);
    EXPECT_GT(preload->regions.at("Default_logo_Both").frameHeight, 0);
    const SubTexture& title = preload->regions.at("titleSquare");
    // With this factor the widest region that passes is 449 pixels: 449 * 1.4224 is about 638.7,
    // while 450 gives 640.08.
    EXPECT_LE(title.w * 1.4224, 640) << "the title square must fit the width once scaled";
}

// Opens SDL's audio and the mixer around each test. decode() depends on this, since the mixer
// converts what it loads to the format of the open device.
class Audio : public ::testing::Test {
protected:
    // Per test, so a device that will not open fails the test instead of skipping it.
    void SetUp() override {
        // The hint has to be set before SDL_Init picks a driver. The dummy driver needs no sound
        // hardware.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Mix_Init answers with a set of format flags, so the MP3 bit is tested instead of
        // comparing with 0 alone.
        ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    // Closes in the reverse order of SetUp. GoogleTest calls it even when an assertion in SetUp
    // has failed.
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    struct Decoded {
        double seconds = 0;
        // Largest absolute sample over all channels, from 0 to 1 of full scale.
        double peak = 0;
        int first = 0;          // first and last sample of the left channel
        int last = 0;
        double headLoudness = 0;  // RMS of the first 10 ms, 0..1
    };

    // Loads the whole file as raw samples and measures them; gives nothing when the mixer cannot
    // load it. The chunk is freed here, so the result holds only numbers.
    static std::optional<Decoded> decode(const fs::path& path) {
        // The final 1 hands the file stream to the mixer, which closes it.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.string().c_str(), "rb"), 1);
        if (chunk == nullptr) {
            return std::nullopt;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        // Reading the buffer as 16-bit values fits the AUDIO_S16SYS format requested in SetUp.
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const std::size_t count = chunk->alen / sizeof(Sint16);
        Decoded result;
        // count covers all channels together, so it is divided by both. One second of stereo at
        // 44100 Hz is 176400 bytes, or 88200 samples; 88200 / 2 / 44100 gives 1.
        result.seconds = static_cast<double>(count) / channels / frequency;
        for (std::size_t i = 0; i < count; ++i) {
            // The sample is widened to int before abs, so -32768 gives exactly 1.0 without
            // overflow.
            result.peak = std::max(result.peak, std::abs(samples[i]) / 32768.0);
        }
        // With less than one sample for each channel there is nothing to index, and the fields
        // keep their zeros.
        if (count >= static_cast<std::size_t>(channels)) {
            result.first = samples[0];
            // Channels are interleaved, so the last left sample sits one whole group before the
            // end: index 88198 of 88200 in stereo.
            result.last = samples[count - static_cast<std::size_t>(channels)];
            // A hundredth of a second over all channels: 44100 / 100 * 2 is 882 samples, or fewer
            // if the sound is shorter.
            const std::size_t head = std::min(count, static_cast<std::size_t>(frequency / 100 * channels));
            double sum = 0;
            for (std::size_t i = 0; i < head; ++i) {
                sum += (samples[i] / 32768.0) * (samples[i] / 32768.0);
            }
            result.headLoudness = std::sqrt(sum / static_cast<double>(head));
        }
        Mix_FreeChunk(chunk);
        return result;
    }
};

// Checks the listed effects plus each fold_start file found in the folder; those are gathered by
// prefix, so adding one needs no change here.
TEST_F(Audio, everyEffectDecodesShortAndLoud) {
    std::vector<std::string> names(std::begin(pelk::test::EFFECT_NAMES), std::end(pelk::test::EFFECT_NAMES));
    int starts = 0;
    for (const auto& entry : fs::directory_iterator(ASSETS / "audio")) {
        EXPECT_EQ(entry.path().extension(), ".mp3") << entry.path();
        const std::string stem = entry.path().stem().string();
        if (stem.rfind("fold_start", 0) == 0) {
            ++starts;
            names.push_back(stem);
        }
    }
    // Without this, a folder with no fold_start file would pass unnoticed.
    EXPECT_GE(starts, 1);
    for (const std::string& name : names) {
        const auto decoded = decode(ASSETS / "audio" / (name + ".mp3"));
        ASSERT_TRUE(decoded.has_value()) << name << ": " << Mix_GetError();
        EXPECT_GT(decoded->seconds, 0.05) << name;
        EXPECT_LT(decoded->seconds, 3.0) << name;
        // Folds play them at volumes down to 0.03, so they start from near full scale.
        EXPECT_GT(decoded->peak, 0.5) << name;
    }
}

TEST_F(Audio, menuMusicIsOneCalmLoopOfAMinuteOrMore) {
    const fs::path path = ASSETS / "embedded" / "menuMusic.mp3";
    // Loaded as music first, through the mixer's streaming interface, then decoded again as a
    // chunk because only that exposes the samples.
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromFile(path.string().c_str(), "rb"), 1);
    ASSERT_NE(music, nullptr) << Mix_GetError();
    Mix_FreeMusic(music);
    const auto decoded = decode(path);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_GE(decoded->seconds, 60);
    EXPECT_LE(decoded->seconds, 90.5);
    EXPECT_LT(decoded->peak, 0.95) << "calm music keeps headroom";
    // Seamless: no silence where the loop starts again, and no jump from the last sample to the first.
    EXPECT_GT(decoded->headLoudness, 0.005);
    // Compares the left channel only. The limit of 2000 is about 6 percent of the 32768 full
    // scale.
    EXPECT_LT(std::abs(decoded->last - decoded->first), 2000);
}

// The style name is read from the font file itself, so a face of another weight saved under the
// expected file name fails.
TEST(Fonts, interfaceAndHeavyFacesShipWithTheirLicences) {
    ASSERT_EQ(TTF_Init(), 0);
    for (const auto& [file, licence, style] :
         {std::tuple{"Comfortaa-Bold.ttf", "Comfortaa-OFL.txt", "Bold"}, std::tuple{"Lato-Black.ttf", "Lato-LICENSE.txt", "Black"}}) {
        // Not fatal, so a missing licence still lets the font beside it be checked.
        EXPECT_TRUE(fs::exists(ASSETS / "fonts" / licence)) << licence;
        TTF_Font* font = TTF_OpenFont((ASSETS / "fonts" / file).string().c_str(), 24);
        ASSERT_NE(font, nullptr) << file;
        EXPECT_NE(std::string(TTF_FontFaceStyleName(font)).find(style), std::string::npos) << file;
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

}  // namespace
