// The receipt's font families, size and weight.
#include "pos_app/printing/receipt_font.h"

#include <QFontMetricsF>

namespace pos::app {

QStringList receiptFontFamilies(QStringView language)
{
    static const QString nastaliq = QStringLiteral("Noto Nastaliq Urdu");
    QStringList families{QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic"), nastaliq,
                         QStringLiteral("Noto Sans Devanagari"),
                         QStringLiteral("Noto Sans CJK SC")};
    if (language == u"ur")
        families.move(families.indexOf(nastaliq), 0);
    return families;
}

namespace {

// The largest body size, at most 22 pixels, at which the paper's characters per line, as
// digits (a test page's ruler, an amount), fit its dot row.
int bodyPixels(hw::PaperWidth paper)
{
    QFont font;
    font.setFamilies(receiptFontFamilies(u"en"));
    const QString ruler(paper.charsPerLine(), QLatin1Char('0'));
    int pixels = 22;
    for (; pixels > 12; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(ruler) <= paper.dots())
            break;
    }
    return pixels;
}

} // namespace

QFont receiptFont(QStringView language, bool bold, bool large, hw::PaperWidth paper)
{
    // Measured once per paper: the fonts do not change while the program runs.
    static const int narrow = bodyPixels(hw::PaperWidth::mm58);
    static const int wide = bodyPixels(hw::PaperWidth::mm80);
    QFont font;
    font.setFamilies(receiptFontFamilies(language));
    font.setPixelSize(large ? 40 : paper == hw::PaperWidth::mm80 ? wide : narrow);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    // By name as well: Debian's Nastaliq declares its bold file as regular weight, so matching
    // by weight alone can draw every Urdu receipt in bold.
    font.setStyleName(bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
    return font;
}

} // namespace pos::app
