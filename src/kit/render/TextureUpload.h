#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "kit/render/Bitmap.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Guard.h"

namespace kit {

class Texture;

// Puts a decoded picture on the GPU a band of rows a frame, so that a large picture (a theme atlas of
// 1978 × 1204) never costs one frame its whole copy; a picture of one band goes up at once. Game thread only, as
// GL is. The run loop holds an upload between its bands.
class TextureUpload : public std::enable_shared_from_this<TextureUpload> {
public:
    // Premultiplying and copying a band costs about 1 ms on the build machine.
    static constexpr std::size_t BAND_BYTES = 2 * 1024 * 1024;
    static constexpr double FRAME_MILLISECONDS = 1000.0 / 60;

    using Callback = std::function<void(std::shared_ptr<Texture> texture)>;

    // The whole texture comes to `onUploaded`: within this call when the picture fits one band, else on a later
    // turn, a band every FRAME_MILLISECONDS; never once `owner` is gone. Until then nothing shows the texture.
    static void start(Bitmap bitmap, double scale, bool mipMaps, Callback onUploaded, Guard owner = {});

    TextureUpload(Bitmap bitmap, double scale, bool mipMaps, Callback onUploaded, Guard owner);

private:
    void uploadBand();

    Bitmap _bitmap;
    Callback _onUploaded;
    Guard _owner;
    std::shared_ptr<Texture> _texture;
    int _nextRow = 0;
    int _rowsPerBand = 1;
};

}  // namespace kit
