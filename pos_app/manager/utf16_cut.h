// Cutting text to a length in UTF-16 code units without splitting a character in two.
#pragma once

#include <QString>

namespace pos::app {

// The first `limit` code units of `text`, one fewer when the cut would leave half of a
// surrogate pair behind.
QString cutToUtf16(const QString& text, qsizetype limit);

} // namespace pos::app
