// pelk_compare_screens REFERENCES PICTURE...: compares each picture, reduced to 160 pixels wide, with the reference of
// its file name in the folder REFERENCES; with PELK_UPDATE_GOLDEN set, first writes the references anew. Prints one
// line a picture; exits 0 when all match, 1 when one does not, 2 on wrong use.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "kit/render/Bitmap.h"
#include "kit/render/ImageMatch.h"

namespace {

namespace fs = std::filesystem;

constexpr int REFERENCE_WIDTH = 160;

// A channel of the reduced picture may be off by 16 (one edge pixel in a block of 16 moving by a step) and 0.2 % of
// its pixels may change. Tried once at 640 x 960: the Classic button moved 8 units changed 1 % of the title page,
// the hint button left out 0.57 % of the puzzle screen, one palette slot at 60 % alpha 3.8 % of the palette picture;
// two runs, and a run against the palette-reduced pictures of docs/screenshots, changed none.
const kit::ImageMatch MATCH(16, 0.002);

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pelk_compare_screens REFERENCES PICTURE...\n");
        return 2;
    }
    const fs::path references = argv[1];
    const bool isUpdate = std::getenv("PELK_UPDATE_GOLDEN") != nullptr;
    bool isAllMatching = true;
    for (int i = 2; i < argc; ++i) {
        const fs::path picturePath = argv[i];
        const std::string name = picturePath.filename().string();
        const auto picture = kit::Bitmap::load(picturePath.string());
        if (!picture || picture->width() < REFERENCE_WIDTH) {
            std::printf("%s: no picture of at least %d pixels wide at %s\n", name.c_str(), REFERENCE_WIDTH,
                        picturePath.c_str());
            isAllMatching = false;
            continue;
        }
        const kit::Bitmap small = kit::ImageMatch::reduce(*picture, picture->width() / REFERENCE_WIDTH);
        const fs::path referencePath = references / name;
        if (isUpdate) {
            std::error_code error;
            fs::create_directories(references, error);
            if (!small.savePng(referencePath.string())) return 1;
        }
        const auto reference =
            fs::exists(referencePath) ? kit::Bitmap::load(referencePath.string()) : std::optional<kit::Bitmap>();
        if (!reference) {
            std::printf("%s: no reference at %s (PELK_UPDATE_GOLDEN=1 writes it)\n", name.c_str(),
                        referencePath.c_str());
            isAllMatching = false;
            continue;
        }
        const kit::ImageMatch::Result result = MATCH.compare(small, *reference);
        if (!result.isSameSize) {
            std::printf("%s: %d x %d, its reference %d x %d\n", name.c_str(), small.width(), small.height(),
                        reference->width(), reference->height());
        } else {
            std::printf("%s: %d of %d pixels changed, %d allowed%s\n", name.c_str(), result.changed,
                        small.width() * small.height(), result.allowed, result.matches() ? "" : " - DIFFERS");
        }
        isAllMatching = isAllMatching && result.matches();
    }
    return isAllMatching ? 0 : 1;
}
