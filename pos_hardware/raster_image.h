// A 1-bit picture in the layout of the printer's raster command.
#pragma once

#include <QByteArray>

namespace pos::hw {

// width / 8 bytes per row, rows top to bottom; in each byte the most significant bit is the
// leftmost dot and a set bit is black.
class RasterImage {
public:
    // ArgumentError unless width is a positive multiple of 8, height is positive and there are
    // exactly width / 8 × height bytes.
    RasterImage(int width, int height, QByteArray bytes);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int bytesPerRow() const { return m_width / 8; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    int m_width;
    int m_height;
    QByteArray m_bytes;
};

} // namespace pos::hw
