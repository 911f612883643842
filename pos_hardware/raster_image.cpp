// Checks the shape of a raster image.
#include "pos_hardware/raster_image.h"

#include "pos_core/errors.h"

namespace pos::hw {

RasterImage::RasterImage(int width, int height, QByteArray bytes)
    : m_width(width), m_height(height), m_bytes(std::move(bytes))
{
    // 64-bit product: a huge width and height must not wrap round to the byte count.
    const bool shaped = width >= 1 && width % 8 == 0 && height >= 1 &&
        static_cast<qint64>(width / 8) * height == m_bytes.size();
    if (!shaped)
        throw core::ArgumentError(
            "A raster image needs a positive width in whole bytes and width / 8 × height bytes");
}

} // namespace pos::hw
