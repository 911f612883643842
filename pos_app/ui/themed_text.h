// A line or paragraph of plain text in a style of the theme's type scale and a theme colour. It
// never reads its text as markup: names and server data are shown exactly as they are.
#pragma once

#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/type_scale.h"
#include "pos_app/ui/text_lines.h"

#include <QFont>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pos::app {

struct AppTheme;
class SharedTextLines;

// A type-scale style with the changes a block makes to it.
struct TextLook {
    TextRole role = TextRole::bodyMedium;
    std::optional<int> weight;
    std::optional<double> letterSpacing;
    std::optional<double> lineHeight;
    bool capitals = false;

    TextLook(TextRole r = TextRole::bodyMedium) : role(r) {}
    TextLook withWeight(int w) const { return with(&TextLook::weight, w); }
    TextLook withLetterSpacing(double s) const { return with(&TextLook::letterSpacing, s); }
    TextLook withLineHeight(double h) const { return with(&TextLook::lineHeight, h); }
    TextLook inCapitals() const { return with(&TextLook::capitals, true); }

    // The style of the theme with these changes.
    TextStyle applied(const TextStyle& style) const;

private:
    template <typename Member, typename Value>
    TextLook with(Member member, Value value) const
    {
        TextLook look = *this;
        look.*member = value;
        return look;
    }
};

// The font of `look` in `theme` for `text`. Scripts whose letters join (Arabic, Devanagari ...)
// get no letter spacing: spacing would pull the joined letters apart.
QFont lookFont(const AppTheme& theme, const TextLook& look, const QString& text = {});

class ThemedText : public QWidget {
    Q_OBJECT
public:
    // The most characters of a text that are ever laid out: a longer one (a server text of a
    // megabyte) is cut there with an ellipsis before it is measured, so its cost is that of a
    // long paragraph, not of the whole text. Far more than any line or paragraph shows.
    static constexpr qsizetype laidOutLimit = 8'000;
    // `text` as a ThemedText lays it out: whole up to `laidOutLimit`, else its first whole
    // characters (no pair or mark split) within the limit and an ellipsis.
    static QString laidOutText(const QString& text);

    ThemedText(const QString& text, TextLook look, ColorRef color = {}, QWidget* parent = nullptr);

    // The whole text, as set; what is laid out is `laidOutText(text())`.
    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColor(ColorRef color);
    void setLook(const TextLook& look);
    // 0: as many lines as the text needs; n: at most n, the last cut with an ellipsis.
    void setMaxLines(int lines);
    // Qt::AlignLeading (the default) or Qt::AlignHCenter.
    void setAlignment(Qt::Alignment alignment);
    // One line, scaled down when it is wider than the widget.
    void setShrinkToFit(bool shrink);
    // The text is a value of its own, such as a name the server sent: it reads in the direction
    // of its first letter ("30 tablets" stays so in Arabic) on the side the page puts it.
    void setOwnDirection(bool own);
    // The direction its words read in: the page's, or its own first letter's.
    Qt::LayoutDirection textDirection() const;
    // One of many texts of a list that show the same words alike (a date, a status): a text on
    // one line is laid out once in `shared` for all of them. A wrapping text keeps lines of its
    // own, which its width breaks.
    void shareLines(std::shared_ptr<SharedTextLines> shared);

    // Whether the text shows whole at the widget's size: not cut with an ellipsis, no line below
    // its bottom edge. A shrunk text always shows whole.
    bool showsWholeText() const;

    QFont textFont() const;
    QColor textColor() const;
    double lineBox() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Laid;
    const TextLines& linesAt(double width) const;
    bool wraps() const { return m_maxLines != 1 && !m_shrink; }
    void relayout();

    QString m_text;
    QString m_laidOut; // laidOutText(m_text)
    TextLook m_look;
    ColorRef m_color;
    int m_maxLines = 1;
    Qt::Alignment m_alignment = Qt::AlignLeading;
    bool m_shrink = false;
    bool m_ownDirection = false;
    mutable std::optional<QFont> m_font;
    // What the text measures, until the text or its look changes. A layout pass asks for the
    // height at several widths (a scroll area at its viewport's width with and without its bar,
    // and at the content's natural width), so a few are kept, the newest last: one width kept
    // would lay every text of a long list out again at each of them.
    mutable std::optional<QSize> m_sizeHint;
    mutable std::vector<std::pair<int, int>> m_heightsForWidth; // width, height
    // The text as last laid out, measured or painted: a new text is shaped once, to be
    // measured, and painted from the same glyphs.
    mutable std::shared_ptr<TextLines> m_lines;
    std::shared_ptr<SharedTextLines> m_shared;
};

} // namespace pos::app
