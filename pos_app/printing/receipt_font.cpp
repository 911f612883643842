// The receipt's font families, size and weight.
#include "pos_app/printing/receipt_font.h"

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

QFont receiptFont(QStringView language, bool bold, bool large)
{
    QFont font;
    font.setFamilies(receiptFontFamilies(language));
    font.setPixelSize(large ? 40 : 22);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    // By name as well: Debian's Nastaliq declares its bold file as regular weight, so matching
    // by weight alone can draw every Urdu receipt in bold.
    font.setStyleName(bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
    return font;
}

} // namespace pos::app
