// What a shown text draws, read from left to right as its own layout places each character's
// glyphs (the direction marks, which draw nothing, left out): how a test reads the order a
// right-to-left page shows a line in. Arabic letters come out mirrored, as they are drawn.
#pragma once

#include "pos_app/ui/text_lines.h"
#include "pos_app/ui/themed_text.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace pos::test {

inline QString drawnLeftToRight(const app::ThemedText& text)
{
    QTextLayout layout;
    app::layOutText(
        layout, text.text(),
        {.font = text.textFont(), .lineBox = text.lineBox(), .direction = text.textDirection()},
        100000);
    const QTextLine line = layout.lineAt(0);
    std::vector<std::pair<qreal, QChar>> drawn;
    for (int at = line.textStart(); at < line.textStart() + line.textLength(); ++at) {
        if (text.text().at(at).category() == QChar::Other_Format)
            continue;
        std::optional<qreal> left;
        for (const QGlyphRun& run : line.glyphRuns(at, 1))
            for (const QPointF& position : run.positions())
                left = std::min(left.value_or(position.x()), position.x());
        if (left)
            drawn.emplace_back(*left, text.text().at(at));
    }
    std::ranges::stable_sort(drawn, {}, &std::pair<qreal, QChar>::first);
    QString visual;
    for (const auto& [x, character] : drawn)
        visual += character;
    return visual;
}

// A right-to-left piece as it is drawn, left to right.
inline QString mirrored(const QString& piece)
{
    QString drawn = piece;
    std::ranges::reverse(drawn);
    return drawn;
}

// Whether `text` draws each of `pieces` whole (as drawn: an Arabic piece mirrored) and in the
// order the text's page reads: the first piece rightmost on a right-to-left page.
inline testing::AssertionResult drawsInPageOrder(const app::ThemedText& text,
                                                 const QStringList& pieces)
{
    const QString drawn = drawnLeftToRight(text);
    const auto failed = [&](const char* why, const QString& piece) {
        return testing::AssertionFailure() << why << " \"" << piece.toStdString()
                                           << "\" in the drawn \"" << drawn.toStdString() << '"';
    };
    qsizetype before = -1;
    for (const QString& piece : pieces) {
        const qsizetype at = drawn.indexOf(piece);
        if (at < 0)
            return failed("no whole", piece);
        const bool inOrder = before < 0 || (text.isRightToLeft() ? at < before : at > before);
        if (!inOrder)
            return failed("out of the page's order:", piece);
        before = at;
    }
    return testing::AssertionSuccess();
}

} // namespace pos::test
