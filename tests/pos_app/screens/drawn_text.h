// Where a text's characters land once it is drawn, for tests of how mixed scripts read.
#pragma once

#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace pos::test {

// How far from the left edge the character at `index` starts when the text is drawn as one line
// in `direction`, as the screens draw it.
inline qreal leftOf(const QString& text, qsizetype index,
                    Qt::LayoutDirection direction = Qt::RightToLeft)
{
    QTextLayout layout(text);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    // The two edges of the character's own glyph: a cursor position between two runs would be
    // ambiguous.
    int leading = static_cast<int>(index);
    int trailing = static_cast<int>(index);
    return std::min(line.cursorToX(&leading, QTextLine::Leading),
                    line.cursorToX(&trailing, QTextLine::Trailing));
}

} // namespace pos::test
