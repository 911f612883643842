// Cutting text to a length in UTF-16 code units without splitting a character in two.
#include "pos_app/manager/utf16_cut.h"

namespace pos::app {

QString cutToUtf16(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    if (limit > 0 && text.at(limit - 1).isHighSurrogate())
        --limit;
    return text.left(limit);
}

} // namespace pos::app
