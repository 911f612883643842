// The font receipts are drawn with in raster mode.
#pragma once

#include "pos_hardware/receipt_document.h"

#include <QFont>
#include <QStringList>
#include <QStringView>

namespace pos::app {

// Latin, Arabic, Urdu Nastaliq, Devanagari and simplified Chinese, the first as the font and
// the rest as fallbacks; Urdu puts Nastaliq first, since Urdu is written in it.
QStringList receiptFontFamilies(QStringView language);

// Black text of 40 pixels when large, else 22 or less: small enough that the paper's line of
// characters (48 digits on 80 mm) fits its dots, so a test page's ruler wraps where the
// settings say it does. Bold or normal weight.
QFont receiptFont(QStringView language, bool bold, bool large, hw::PaperWidth paper);

} // namespace pos::app
