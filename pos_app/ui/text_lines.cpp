// Lays out plain text line by line on the style's line box, cutting the last allowed line.
#include "pos_app/ui/text_lines.h"

#include "pos_app/l10n/language_direction.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace pos::app {

namespace {

// A character the shaper turns into a glyph of its own, whose advance no character before it
// changes, read left to right: the letters of the alphabets without joining forms or combining
// marks, digits, spaces and punctuation.
bool shapedAlone(QChar c)
{
    if (c.isSurrogate() || c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
        return false;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    switch (c.script()) {
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Common:
        return true;
    default:
        return false;
    }
}

// Widths in the shaper's own unit, a 64th of a pixel, in which the painter's elision adds them.
int inSixtyFourths(double width)
{
    return static_cast<int>(std::lround(width * 64));
}

// No letter anywhere in the text reads right to left and no control changes the direction of its
// words: every line of it reads as one run left to right.
bool readsLeftToRight(const QString& text)
{
    return std::ranges::none_of(text, [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL ||
            c.category() == QChar::Other_Format;
    });
}

// The shaper forms no ligatures in a font whose letters are spaced, so each of these characters
// is then a glyph of its own.
bool ligaturesOff(const QFont& font)
{
    return font.letterSpacingType() == QFont::AbsoluteSpacing && font.letterSpacing() != 0;
}

struct Ellipsis {
    QString text;
    int width = 0; // in 64ths
};

// The ellipsis the painter's elision ends a cut text with: the main font's own, else three of
// its full stops; none when the main font has neither (the painter then takes a fallback's).
std::optional<Ellipsis> ellipsisOf(const QFont& font)
{
    const QRawFont main = QRawFont::fromFont(font);
    for (const auto& [text, count] :
         {std::pair{QStringLiteral("\u2026"), 1}, std::pair{QStringLiteral("..."), 3}}) {
        const QList<quint32> glyph = main.glyphIndexesForString(text.left(1));
        if (glyph.size() == 1 && glyph.front() != 0)
            return Ellipsis{
                text, count * inSixtyFourths(main.advancesForGlyphIndexes(glyph).front().x())};
    }
    return std::nullopt;
}

bool isIsolateMark(QChar c)
{
    const QChar::Direction direction = c.direction();
    return direction == QChar::DirLRI || direction == QChar::DirFSI || direction == QChar::DirPDI;
}

// The text as it is laid out: the marks that isolate its pieces are left out where they cannot
// move a word, as each one splits its line into runs the shaper is called for one by one. In a
// paragraph read left to right, pieces held left to right or by their first strong letter stay
// in their order while no letter or figure in them reads right to left and no other mark sets a
// direction; a list's rows join their facts so, and shaped them several times over.
QString laidOutText(const QString& text, Qt::LayoutDirection direction)
{
    QString laid = QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (direction != Qt::LeftToRight || std::ranges::none_of(laid, isIsolateMark))
        return laid;
    const bool marksMoveNothing = std::ranges::all_of(laid, [](QChar c) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirRLI:
            return false;
        default:
            return !c.isSurrogate();
        }
    });
    if (marksMoveNothing)
        laid.removeIf(isIsolateMark);
    return laid;
}

} // namespace

Qt::LayoutDirection readingDirection(const QString& text, const TextFrame& frame)
{
    return frame.ownDirection ? ownDirection(text, frame.direction) : frame.direction;
}

LaidText layOutText(QTextLayout& layout, const QString& text, const TextFrame& frame, double width)
{
    const Qt::LayoutDirection reading = readingDirection(text, frame);
    layout.setText(laidOutText(text, reading));
    layout.setFont(frame.font);
    QTextOption option(QStyle::visualAlignment(frame.direction, frame.alignment));
    // The alignment is already the page's side, so a value that reads the other way stays there.
    option.setTextDirection(reading);
    option.setWrapMode(frame.wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                   : QTextOption::NoWrap);
    layout.setTextOption(option);

    LaidText laid;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (frame.maxLines > 0 && laid.lines == frame.maxLines) {
            laid.cut = true;
            break;
        }
        line.setLineWidth(width);
        line.setPosition(
            QPointF(0, laid.lines * frame.lineBox + (frame.lineBox - line.height()) / 2));
        laid.naturalWidth = std::max(laid.naturalWidth, line.naturalTextWidth());
        ++laid.lines;
    }
    layout.endLayout();
    if (!frame.wraps && laid.naturalWidth > width)
        laid.cut = true;
    return laid;
}

void TextLines::layOut(const QString& text, const TextFrame& frame, double width)
{
    // Drawn right after and again at every paint: the shaped glyphs are kept, instead of being
    // shaped once to break the lines and again to draw them.
    m_layout.setCacheEnabled(true);
    m_laid = layOutText(m_layout, text, frame, width);
    m_width = width;
    m_lineBox = frame.lineBox;
    m_alignment = QStyle::visualAlignment(frame.direction, frame.alignment) | Qt::AlignVCenter;
    m_direction = readingDirection(text, frame);
    elideCutLine();
}

bool TextLines::fitTo(double width)
{
    if (m_laid.lines != 1)
        return false;
    // A wrapping text that took one whole line takes the same line at any width it fits in: a
    // list's row is asked its height at its natural width and at the list's, and shaping its
    // texts again for each width was most of what a long list cost.
    const bool wraps = m_layout.textOption().wrapMode() != QTextOption::NoWrap;
    if (wraps && (m_laid.cut || width < m_laid.naturalWidth))
        return false;
    // Without wrapping the line holds the same text at every width: the layout keeps its glyphs
    // and only places them again, and not at all when the text fits.
    m_layout.lineAt(0).setLineWidth(width);
    m_width = width;
    m_laid.cut = m_layout.lineCount() > m_laid.lines || m_laid.naturalWidth > width;
    elideCutLine();
    return true;
}

void TextLines::elideCutLine()
{
    m_cutLine.clearLayout();
    m_cutLine.setText(QString());
    if (!m_laid.cut || m_laid.lines == 0)
        return;
    // The layout's text holds line separators where the text had line breaks.
    const QTextLine last = m_layout.lineAt(m_laid.lines - 1);
    std::optional<QString> found = cutFromLaidLine(last);
    QString elided = found ? std::move(*found)
                           : QFontMetricsF(m_layout.font())
                                 .elidedText(m_layout.text()
                                                 .mid(last.textStart())
                                                 .replace(QChar::LineSeparator, QLatin1Char(' ')),
                                             Qt::ElideRight, m_width);
    if (elided.isEmpty())
        return;
    // Laid out as a painter lays out one line of text it is asked to draw in a box: tabs and
    // carriage returns as spaces, in the direction its words read, on a line as long as it
    // needs; drawCutLine places it in its box.
    elided.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    m_cutLine.setText(elided);
    m_cutLine.setFont(m_layout.font());
    m_cutLine.setCacheEnabled(true);
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(m_direction);
    m_cutLine.setTextOption(option);
    m_cutLine.beginLayout();
    constexpr double unbounded = 0x01000000;
    m_cutLine.createLine().setLineWidth(unbounded);
    m_cutLine.endLayout();
}

std::optional<QString> TextLines::cutFromLaidLine(const QTextLine& last) const
{
    // The painter's elision shapes the rest of the text again to find where to cut it: it keeps
    // the characters whose advances, added from the line's start, stay below the width less the
    // ellipsis. Where each character is a glyph of its own, shaped as it would be alone, the
    // layout holds those advances already: in the last line and, for a wrapped text, in the line
    // the layout ends with, which holds the words past it.
    const QString& text = m_layout.text();
    const int start = last.textStart();
    if (m_direction != Qt::LeftToRight || text.size() - start <= 1 || !readsLeftToRight(text))
        return std::nullopt;
    std::vector<QTextLine> measured{last};
    if (m_layout.lineCount() > m_laid.lines)
        measured.push_back(m_layout.lineAt(m_laid.lines));
    const int end = measured.back().textStart() + measured.back().textLength();
    // The painter cuts nothing from a rest its advances fit, though its line was cut: a rest that
    // runs past the lines measured cannot be told to fit from them.
    if (end != text.size())
        return std::nullopt;
    for (int i = start; i < end; ++i)
        if (!shapedAlone(text[i]))
            return std::nullopt;
    if (!ligaturesOff(m_layout.font())) {
        qsizetype glyphs = 0;
        for (const QGlyphRun& run : m_layout.glyphRuns(start, end - start))
            glyphs += run.glyphIndexes().size();
        if (glyphs != end - start)
            return std::nullopt;
    }
    const std::optional<Ellipsis> ellipsis = ellipsisOf(m_layout.font());
    if (!ellipsis)
        return std::nullopt;
    // As the painter takes the width: cut to a 64th, not rounded.
    const int width = static_cast<int>(m_width * 64);
    const int available = width - ellipsis->width;
    int whole = 0; // the advances of the rest, in 64ths
    for (const QTextLine& line : measured)
        whole += inSixtyFourths(line.cursorToX(line.textStart() + line.textLength()) -
                                line.cursorToX(line.textStart()));
    if (whole <= width)
        return text.mid(start);
    if (available < 0)
        return QString();
    int before = 0; // the lines measured before, in 64ths
    for (const QTextLine& line : measured) {
        const int from = line.textStart();
        const double lineStart = line.cursorToX(from);
        const auto reached = [&](int to) {
            return before + inSixtyFourths(line.cursorToX(to) - lineStart);
        };
        for (int kept = from; kept < from + line.textLength(); ++kept)
            if (reached(kept + 1) >= available)
                return text.mid(start, kept - start) + ellipsis->text;
        before = reached(from + line.textLength());
    }
    return std::nullopt;
}

void TextLines::drawCutLine(QPainter& painter) const
{
    if (m_cutLine.lineCount() == 0)
        return;
    // On the last line box, its ascent and descent centred on it and its glyphs on the side of
    // the alignment; clipped to the box only when they reach out of it.
    const QTextLine line = m_cutLine.lineAt(0);
    const QRectF box(0, (m_laid.lines - 1) * m_lineBox, m_width, m_lineBox);
    const double height = line.ascent() + line.descent();
    const double top = box.top() + (box.height() - height) / 2;
    double start = 0;
    double inkStart = 0;
    if (m_alignment & Qt::AlignRight) {
        start = m_width - line.horizontalAdvance();
        inkStart = m_width - line.naturalTextWidth();
    } else if (m_alignment & Qt::AlignHCenter) {
        start = (m_width - line.horizontalAdvance()) / 2;
        inkStart = (m_width - line.naturalTextWidth()) / 2;
    }
    const bool reachesOut = !box.contains(QRectF(inkStart, top, line.naturalTextWidth(), height));
    if (reachesOut) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(start, top));
    if (reachesOut)
        painter.restore();
}

void TextLines::draw(QPainter& painter) const
{
    const int whole = m_laid.cut ? m_laid.lines - 1 : m_laid.lines;
    for (int i = 0; i < whole; ++i)
        m_layout.lineAt(i).draw(&painter, QPointF(0, 0));
    if (m_laid.cut)
        drawCutLine(painter);
}

} // namespace pos::app
