// Lays out plain text line by line on the style's line box, cutting the last allowed line.
#include "pos_app/ui/themed_text.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/shared_text_lines.h"
#include "pos_app/ui/text_lines.h"

#include <QEvent>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace pos::app {

TextStyle TextLook::applied(const TextStyle& style) const
{
    TextStyle changed = style;
    changed.weight = weight.value_or(style.weight);
    changed.letterSpacing = letterSpacing.value_or(style.letterSpacing);
    changed.lineHeight = lineHeight.value_or(style.lineHeight);
    return changed;
}

namespace {

bool hasJoiningScript(const QString& text)
{
    for (const QChar c : text) {
        switch (c.script()) {
        case QChar::Script_Arabic:
        case QChar::Script_Syriac:
        case QChar::Script_Nko:
        case QChar::Script_Mongolian:
        case QChar::Script_Devanagari:
        case QChar::Script_Bengali:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

QFont lookFont(const AppTheme& theme, const TextLook& look, const QString& text)
{
    TextStyle style = look.applied(theme.text[look.role]);
    if (hasJoiningScript(text))
        style.letterSpacing = 0;
    QFont font = styleFont(style, theme.fontFamilies);
    if (look.capitals)
        font.setCapitalization(QFont::AllUppercase);
    return font;
}

// Nested in the widget, so it reads how the widget sets its text.
struct ThemedText::Laid : LaidText {
    static TextFrame frameOf(const ThemedText& text, double lineBox)
    {
        return {.font = text.textFont(),
                .lineBox = lineBox,
                .maxLines = text.m_maxLines,
                .wraps = text.wraps(),
                .alignment = text.m_alignment,
                .direction = text.layoutDirection(),
                .ownDirection = text.m_ownDirection};
    }
};

QString ThemedText::laidOutText(const QString& text)
{
    if (text.size() <= laidOutLimit)
        return text;
    const QChar ellipsis(0x2026);
    // Where a character ends is told by its neighbours: a few past the limit are enough, and
    // finding the boundaries of the whole text would cost what the cut saves.
    constexpr qsizetype context = 32;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.left(laidOutLimit + context));
    graphemes.setPosition(laidOutLimit - 1);
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    return text.left(std::max<qsizetype>(graphemes.position(), 0)) + ellipsis;
}

ThemedText::ThemedText(const QString& text, TextLook look, ColorRef color, QWidget* parent)
    : QWidget(parent), m_text(text), m_laidOut(laidOutText(text)), m_look(look), m_color(color)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ThemedText::setText(const QString& text)
{
    // Lists refill their rows on every keystroke, mostly with the texts they already show.
    if (text == m_text)
        return;
    m_text = text;
    m_laidOut = laidOutText(text);
    m_font.reset();
    relayout();
}

void ThemedText::setColor(ColorRef color)
{
    m_color = color;
    update();
}

void ThemedText::setLook(const TextLook& look)
{
    m_look = look;
    m_font.reset();
    relayout();
}

void ThemedText::setMaxLines(int lines)
{
    m_maxLines = std::max(lines, 0);
    QSizePolicy policy(QSizePolicy::Preferred,
                       wraps() ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(wraps());
    setSizePolicy(policy);
    relayout();
}

void ThemedText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    m_lines.reset();
    update();
}

void ThemedText::setShrinkToFit(bool shrink)
{
    m_shrink = shrink;
    setMaxLines(1);
}

void ThemedText::setOwnDirection(bool own)
{
    m_ownDirection = own;
    relayout();
}

Qt::LayoutDirection ThemedText::textDirection() const
{
    return readingDirection(m_laidOut, Laid::frameOf(*this, lineBox()));
}

void ThemedText::shareLines(std::shared_ptr<SharedTextLines> shared)
{
    m_shared = std::move(shared);
    m_lines.reset();
}

QFont ThemedText::textFont() const
{
    if (!m_font)
        m_font = lookFont(themeOf(this), m_look, m_laidOut);
    return *m_font;
}

QColor ThemedText::textColor() const
{
    return m_color.resolve(themeOf(this), palette().color(foregroundRole()));
}

double ThemedText::lineBox() const
{
    return m_look.applied(themeOf(this).text[m_look.role]).lineBox();
}

const TextLines& ThemedText::linesAt(double width) const
{
    // Shared lines may have been moved to another width by another text since.
    if (m_lines && (m_lines->width() == width || m_lines->fitTo(width)))
        return *m_lines;
    const TextFrame frame = Laid::frameOf(*this, lineBox());
    if (m_shared && !wraps()) {
        m_lines = m_shared->linesOf(m_laidOut, frame, width);
    } else {
        m_lines = std::make_shared<TextLines>();
        m_lines->layOut(m_laidOut, frame, width);
    }
    return *m_lines;
}

bool ThemedText::showsWholeText() const
{
    if (m_laidOut.size() != m_text.size())
        return false;
    if (m_shrink || m_text.isEmpty())
        return true;
    const LaidText& laid = linesAt(width()).laid();
    return !laid.cut && laid.lines * lineBox() <= height() + 0.5;
}

bool ThemedText::hasHeightForWidth() const
{
    return wraps();
}

int ThemedText::heightForWidth(int width) const
{
    // A layout asks at the width it offers, which an aligned text narrower than its maximum
    // never takes: measured there, its last lines would fall below its height.
    width = std::min(width, maximumWidth());
    constexpr std::size_t widthsKept = 4;
    for (const auto& [kept, height] : m_heightsForWidth)
        if (kept == width)
            return height;
    const int height = int(std::ceil(std::max(linesAt(width).laid().lines, 1) * lineBox()));
    if (m_heightsForWidth.size() == widthsKept)
        m_heightsForWidth.erase(m_heightsForWidth.begin());
    m_heightsForWidth.emplace_back(width, height);
    return height;
}

QSize ThemedText::sizeHint() const
{
    // Asked many times in each layout pass, and laying the text out is what costs.
    if (m_sizeHint)
        return *m_sizeHint;
    const LaidText& laid = linesAt(QWIDGETSIZE_MAX).laid();
    const int width = int(std::ceil(laid.naturalWidth));
    m_sizeHint = QSize(width, int(std::ceil(std::max(laid.lines, 1) * lineBox())));
    return *m_sizeHint;
}

QSize ThemedText::minimumSizeHint() const
{
    // Cut, wrapped and shrunk texts give way to their neighbours; the height is one line.
    return QSize(0, int(std::ceil(lineBox())));
}

void ThemedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(textColor());
    painter.setFont(textFont());
    const double width = this->width();

    if (m_shrink) {
        const double natural = linesAt(QWIDGETSIZE_MAX).laid().naturalWidth;
        if (natural > width && natural > 0) {
            const double scale = width / natural;
            painter.translate(0, (height() - lineBox() * scale) / 2);
            painter.scale(scale, scale);
            linesAt(natural).draw(painter);
            return;
        }
    }
    linesAt(width).draw(painter);
}

void ThemedText::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ParentChange:
    case QEvent::LayoutDirectionChange:
        m_font.reset();
        relayout();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void ThemedText::relayout()
{
    m_lines.reset();
    m_sizeHint.reset();
    m_heightsForWidth.clear();
    updateGeometry();
    update();
}

} // namespace pos::app
