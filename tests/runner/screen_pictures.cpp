/*
 * Compares pictures pixel by pixel, so that tests can tell what the real window shows. A colour
 * counts only when it matches the light or the dark theme exactly, and blended edge pixels are
 * left out. Rows are read as 32-bit QRgb values, so pictures must come in a 32-bit format.
 */
#include "tests/runner/screen_pictures.h"

#include "pos_app/theme/branding.h"

#include <algorithm>

namespace pos::test {

qsizetype painted(const QImage& picture, std::uint32_t app::ColorScheme::*role)
{
    const app::Branding& brand = app::brandingProvider();
    const QRgb light = app::AppTheme::light(brand).color(role).rgb();
    const QRgb dark = app::AppTheme::dark(brand).color(role).rgb();
    qsizetype count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        count += std::count_if(row, row + picture.width(),
                               [&](QRgb pixel) { return pixel == light || pixel == dark; });
    }
    return count;
}

bool showsFilledButton(const QImage& picture)
{
    return painted(picture, &app::ColorScheme::primary) > 4000;
}

qsizetype difference(const QImage& a, const QImage& b)
{
    // Pictures of unequal size count as the box around both: 10 x 20 against 15 x 5 gives 15 * 20
    // = 300.
    if (a.size() != b.size())
        return qsizetype(std::max(a.width(), b.width())) * std::max(a.height(), b.height());
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += rowA[x] != rowB[x];
    }
    return differing;
}

} // namespace pos::test
