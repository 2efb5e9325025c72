/*
 * Uploads a bitmap in bands, premultiplying each just before it is sent. The constructor picks the
 * band height and makes the texture, then uploadBand() sends one band and schedules itself until
 * _nextRow reaches the height. Each timer holds a shared_ptr to the upload, so it lives until the
 * last band is sent or the owner is found gone.
 */
#include "kit/render/TextureUpload.h"

#include <algorithm>

#include "kit/render/Texture.h"

namespace kit {

void TextureUpload::start(Bitmap bitmap, double scale, bool mipMaps, Callback onUploaded, Guard owner) {
    auto upload = std::make_shared<TextureUpload>(std::move(bitmap), scale, mipMaps, std::move(onUploaded),
                                                  std::move(owner));
    upload->uploadBand();
}

TextureUpload::TextureUpload(Bitmap bitmap, double scale, bool mipMaps, Callback onUploaded, Guard owner)
    : _bitmap(std::move(bitmap)), _onUploaded(std::move(onUploaded)), _owner(std::move(owner)) {
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(1, _bitmap.width())) * 4;
    // At 1978 pixels wide a row takes 7912 bytes, so a band has 265 rows and 1204 rows need five
    // bands. The outer max keeps one row per band for a row larger than BAND_BYTES.
    _rowsPerBand = static_cast<int>(std::max<std::size_t>(1, BAND_BYTES / rowBytes));
    if (_bitmap.height() <= _rowsPerBand) {
        // Premultiplied where its pixels lie, as the bands are; the bitmap left empty has no band to go.
        _texture = Texture::fromBitmap(std::move(_bitmap), scale, mipMaps);
    } else {
        _texture = Texture::fromPixels(_bitmap.width(), _bitmap.height(), nullptr, scale, true, mipMaps);
    }
}

void TextureUpload::uploadBand() {
    if (!_owner.isAlive()) return;
    const int rows = std::min(_rowsPerBand, _bitmap.height() - _nextRow);
    // Zero rows means the constructor has already uploaded everything, and the callback follows
    // directly.
    if (rows > 0) {
        const std::size_t rowBytes = static_cast<std::size_t>(_bitmap.width()) * 4;
        std::uint8_t* band = _bitmap.pixels().data() + static_cast<std::size_t>(_nextRow) * rowBytes;
        Texture::premultiply(band, rowBytes / 4 * static_cast<std::size_t>(rows));
        _texture->base()->uploadRows(_nextRow, rows, band);
        _nextRow += rows;
    }
    if (_nextRow < _bitmap.height()) {
        RunLoop::instance().setTimeout([self = shared_from_this()] { self->uploadBand(); }, FRAME_MILLISECONDS,
                                       _owner);
        return;
    }
    // The pixels are freed before the callback runs, so its work does not add to their memory.
    _bitmap = Bitmap();
    auto onUploaded = std::move(_onUploaded);
    if (onUploaded) onUploaded(std::move(_texture));
}

}  // namespace kit
