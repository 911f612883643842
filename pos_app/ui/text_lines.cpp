// Lays out plain text line by line on the style's line box, cutting the last allowed line.
#include "pos_app/ui/text_lines.h"

#include "pos_app/l10n/language_direction.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace pos::app {

Qt::LayoutDirection readingDirection(const QString& text, const TextFrame& frame)
{
    return frame.ownDirection ? ownDirection(text, frame.direction) : frame.direction;
}

LaidText layOutText(QTextLayout& layout, const QString& text, const TextFrame& frame, double width)
{
    layout.setText(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator));
    layout.setFont(frame.font);
    QTextOption option(QStyle::visualAlignment(frame.direction, frame.alignment));
    // The alignment is already the page's side, so a value that reads the other way stays there.
    option.setTextDirection(readingDirection(text, frame));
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
    if (m_layout.textOption().wrapMode() != QTextOption::NoWrap || m_laid.lines != 1)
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
    const QString rest =
        m_layout.text().mid(last.textStart()).replace(QChar::LineSeparator, QLatin1Char(' '));
    QString elided = QFontMetricsF(m_layout.font()).elidedText(rest, Qt::ElideRight, m_width);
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
