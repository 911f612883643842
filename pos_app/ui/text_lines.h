// Plain text laid out line by line on a style's line box, the last allowed line cut with an
// ellipsis: how ThemedText draws its text, for widgets that draw several texts of their own and
// keep them laid out between paints.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <optional>

class QPainter;

namespace pos::app {

// How a text is set: its font, the height of each line, how many lines it may take and where
// its lines go.
struct TextFrame {
    QFont font;
    double lineBox = 0;
    int maxLines = 1; // 0: as many as the text needs
    bool wraps = false;
    Qt::Alignment alignment = Qt::AlignLeading; // logical: AlignLeading or AlignHCenter
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // A value of its own (a name, a SKU, a place): its words read in the direction of its first
    // letter, while the text stays on the side `direction` puts it.
    bool ownDirection = false;

    bool operator==(const TextFrame&) const = default;
};

// The direction the words of `text` read in, in `frame`.
Qt::LayoutDirection readingDirection(const QString& text, const TextFrame& frame);

struct LaidText {
    int lines = 0;    // lines laid out
    bool cut = false; // the last of them ends with an ellipsis
    double naturalWidth = 0;
};

// Lays `text` out into `layout` at `width`: at most the frame's lines, each centred on its line
// box. The text keeps its line breaks as given; the layout honours only line separators, one
// character for one, so positions in the layout are the text's.
LaidText layOutText(QTextLayout& layout, const QString& text, const TextFrame& frame, double width);

// A text laid out once and drawn as often as it is painted.
class TextLines {
public:
    // Lays the text out at `width` and, when it is cut, elides what its last line holds.
    void layOut(const QString& text, const TextFrame& frame, double width);
    // Moves a text laid out on one line to another width, with the glyphs it was shaped into:
    // the same lines as laying it out again there. False for a wrapping text of several lines
    // or one too wide for `width`, whose lines the width breaks.
    bool fitTo(double width);
    const LaidText& laid() const { return m_laid; }
    double width() const { return m_width; }
    // The whole lines, then the cut one, from the painter's origin. The painter's font and pen
    // are the text's.
    void draw(QPainter& painter) const;

private:
    void elideCutLine();
    // The cut line's elided text, found from the glyphs laid out already, where that gives what
    // the painter's elision gives; none where it may not.
    std::optional<QString> cutFromLaidLine(const QTextLine& last) const;
    void drawCutLine(QPainter& painter) const;

    QTextLayout m_layout;
    LaidText m_laid;
    // The cut line, elided, laid out once: drawing its text anew shaped it at every paint.
    QTextLayout m_cutLine;
    double m_width = 0;
    double m_lineBox = 0;
    Qt::Alignment m_alignment;
    Qt::LayoutDirection m_direction = Qt::LeftToRight; // the direction the words read in
};

} // namespace pos::app
