// The font receipts are drawn with in raster mode.
#pragma once

#include <QFont>
#include <QStringList>
#include <QStringView>

namespace pos::app {

// Latin, Arabic, Urdu Nastaliq, Devanagari and simplified Chinese, the first as the font and
// the rest as fallbacks; Urdu puts Nastaliq first, since Urdu is written in it.
QStringList receiptFontFamilies(QStringView language);

// Black text of 40 pixels when large, else 22, bold or normal weight.
QFont receiptFont(QStringView language, bool bold, bool large);

} // namespace pos::app
