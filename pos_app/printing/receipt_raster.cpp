// Lays a receipt out with Qt's text engine (shaping, bidirectional text, font fallback), paints
// it one pixel per printer dot and packs the dots for the printer's raster command.
#include "pos_app/printing/receipt_raster.h"

#include "pos_app/l10n/language_direction.h"
#include "pos_app/printing/receipt_font.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace pos::app {
namespace {

using hw::LineAlign;
using hw::ReceiptColumns;
using hw::ReceiptElement;
using hw::ReceiptFeed;
using hw::ReceiptRule;
using hw::ReceiptText;

// Works in printer dots, with y growing downwards from the top of the receipt. ReceiptLayout keeps
// a running height and places each element at it, using Paragraph to wrap and measure one text;
// rules are kept as bare y values. Measuring is finished before painting starts, so the image can
// be made at its final height. The picture and the list of visual lines both come from laidOut, so
// they wrap alike and refuse the same overlong receipts. Packing to bits is a separate last step
// that works on any image it is given.
constexpr qreal blankRowHeight = 30; // a rule's row and a feed's
// With a dash 2 high, 14 leaves 14 blank dots above and 14 below in the row of 30.
constexpr qreal dashTop = 14;
constexpr qreal dashWidth = 8;
constexpr qreal dashHeight = 2;
// Measured from start to start: a dash of 8 in a step of 12 leaves a gap of 4.
constexpr qreal dashStep = 12;
constexpr qreal columnGap = 12;
// Wide enough for any single line: the right column is laid out without a limit.
constexpr qreal unboundedWidth = 1'000'000;

// QTextLayout takes leading and trailing as left and right whatever the text direction, so
// the direction is applied here.
Qt::Alignment visualAlignment(LineAlign align, Qt::LayoutDirection direction)
{
    const bool rightToLeft = direction == Qt::RightToLeft;
    switch (align) {
    case LineAlign::center:
        return Qt::AlignHCenter;
    case LineAlign::end:
        return rightToLeft ? Qt::AlignLeft : Qt::AlignRight;
    case LineAlign::start:
        break;
    }
    return rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
}

// A paragraph laid out in lines of one width, stacked from y = 0.
class Paragraph {
public:
    Paragraph(const QString& text, const QFont& font, Qt::LayoutDirection direction,
              LineAlign align, qreal lineWidth)
        : m_layout(std::make_unique<QTextLayout>(paragraphText(text), font)), m_lineWidth(lineWidth)
    {
        // The side is already resolved for the direction, and AlignAbsolute keeps it from being
        // mirrored a second time.
        QTextOption option(visualAlignment(align, direction) | Qt::AlignAbsolute);
        option.setTextDirection(direction);
        // Breaking anywhere is the fallback for a single word wider than the line, which would
        // otherwise run past the paper's edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout->setTextOption(option);
        // Keeps the shaped glyphs after endLayout, since they are read again for the ink, for the
        // visual lines and for drawing.
        m_layout->setCacheEnabled(true);
        m_layout->beginLayout();
        for (QTextLine line = m_layout->createLine(); line.isValid();
             line = m_layout->createLine()) {
            // The width decides how much text the line takes, so it has to be set before the
            // height is read and the next line is created.
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, m_height));
            m_height += line.height();
        }
        m_layout->endLayout();
        // The ink is measured only once all lines stand in place, and the widest line gives the
        // paragraph its natural width.
        for (int i = 0; i < m_layout->lineCount(); ++i)
            m_naturalWidth = std::max(m_naturalWidth, keepInkInside(m_layout->lineAt(i)));
    }

    qreal height() const { return m_height; }
    // The width the widest line covers, at most the line width.
    qreal naturalWidth() const { return std::min(m_naturalWidth, m_lineWidth); }
    qreal lineWidth() const { return m_lineWidth; }
    int lineCount() const { return m_layout->lineCount(); }
    // Needs at least one line, as lastBaseline does; callers check lineCount first.
    qreal firstBaseline() const { return baseline(m_layout->lineAt(0)); }
    qreal lastBaseline() const { return baseline(m_layout->lineAt(lineCount() - 1)); }

    void paint(QPainter& painter, QPointF origin) const { m_layout->draw(&painter, origin); }

    // Each line's characters ordered by where their glyphs are drawn.
    void appendVisualLines(std::vector<QString>& lines) const
    {
        const QString& text = m_layout->text();
        for (int i = 0; i < lineCount(); ++i) {
            const QTextLine line = m_layout->lineAt(i);
            // Pairs each character with its leftmost glyph position. Characters at 0, 20 and 10 in
            // text order come out as first, third, second.
            std::vector<std::pair<qreal, QChar>> drawn;
            for (int at = line.textStart(); at < line.textStart() + line.textLength(); ++at) {
                if (text.at(at).category() == QChar::Other_Format)
                    continue;
                std::optional<qreal> left;
                for (const QGlyphRun& run : line.glyphRuns(at, 1))
                    for (const QPointF& position : run.positions())
                        left = std::min(left.value_or(position.x()), position.x());
                // A character for which the line gives no glyph has no place on paper and is left
                // out.
                if (left)
                    drawn.emplace_back(*left, text.at(at));
            }
            // Stable, so characters drawn at the same x keep their text order.
            std::ranges::stable_sort(drawn, {}, &std::pair<qreal, QChar>::first);
            QString visual;
            for (const auto& [x, character] : drawn)
                visual += character;
            lines.push_back(visual);
        }
    }

private:
    // Qt's layout breaks lines only at the line separator.
    static QString paragraphText(QString text) { return text.replace(u'\n', QChar::LineSeparator); }
    static qreal baseline(const QTextLine& line) { return line.y() + line.ascent(); }

    // Moves the line sideways so that its glyphs stay between 0 and the line width, and gives
    // the width they cover: some glyphs reach well beyond their advances (Nastaliq letters by
    // more than ten pixels), and at the paper's edge that ink would be cut off.
    qreal keepInkInside(QTextLine line) const
    {
        // Starting from the advances means the result is never narrower than the text's own
        // measure, even where the ink is.
        const QRectF advances = line.naturalTextRect();
        qreal left = advances.left();
        qreal right = advances.right();
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                // A glyph's bounding box is relative to its own origin, so it is moved to where
                // the run places the glyph.
                const QRectF ink = font.boundingRect(glyphs[i]).translated(positions[i]);
                if (ink.isEmpty())
                    continue;
                left = std::min(left, ink.left());
                right = std::max(right, ink.right());
            }
        }
        qreal shift = 0;
        if (right > m_lineWidth)
            shift = m_lineWidth - right;
        if (left + shift < 0)
            shift = -left;
        // QTextLine is a handle onto the layout, so moving this copy moves the line that is drawn
        // later.
        line.setPosition(QPointF(line.x() + shift, line.y()));
        return right - left;
    }

    // QTextLayout can be neither copied nor moved; behind a pointer, the paragraph can still be
    // moved into the layout's vector.
    std::unique_ptr<QTextLayout> m_layout;
    qreal m_lineWidth;
    qreal m_height = 0;
    qreal m_naturalWidth = 0;
};

// The receipt's elements placed one row below the other.
class ReceiptLayout {
public:
    ReceiptLayout(const QString& language, hw::PaperWidth paper)
        : m_language(language), m_paper(paper), m_width(paper.dots()),
          m_direction(isRightToLeft(language) ? Qt::RightToLeft : Qt::LeftToRight)
    {
    }

    void add(const ReceiptText& text)
    {
        Paragraph paragraph(text.text, receiptFont(m_language, text.bold, text.large, m_paper),
                            m_direction, text.align, m_width);
        // Read before the paragraph is moved away on the next line.
        const qreal height = paragraph.height();
        m_texts.push_back({std::move(paragraph), QPointF(0, m_height)});
        m_height += height;
    }

    void add(const ReceiptColumns& columns)
    {
        const QFont font = receiptFont(m_language, columns.bold, false, m_paper);
        // Laid out first and without a limit, because its natural width decides how much room the
        // left column gets.
        Paragraph right(columns.right, font, m_direction, LineAlign::start, unboundedWidth);
        const qreal rightWidth = right.naturalWidth();
        const qreal room = m_width - rightWidth - columnGap;
        // The columns stand side by side only if the left one keeps a third of the paper. On 600
        // dots, a right column of 150 leaves 438 and fits beside; one of 420 leaves 168, below
        // 200, so the left takes the full width and the right goes underneath.
        const bool beside = room >= m_width / 3.0;
        Paragraph left(columns.left, font, m_direction, LineAlign::start, beside ? room : m_width);
        const qreal leftHeight = left.height();
        const bool baselinesMeet = beside && left.lineCount() > 0 && right.lineCount() > 0;
        // Sets the right column's first line level with the left column's last. At height 100,
        // with a last left baseline of 52 and a first right baseline of 22, the right column
        // starts at 130.
        const qreal rightTop = baselinesMeet
            ? m_height + left.lastBaseline() - right.firstBaseline()
            : m_height + leftHeight;
        const bool rightToLeft = m_direction == Qt::RightToLeft;
        const qreal rightHeight = right.height();
        // std::move is only a cast and placeBox takes a reference, so the paragraph is still whole
        // when its width is read in the same call.
        placeBox(std::move(left), rightToLeft ? m_width - left.naturalWidth() : 0, m_height);
        placeBox(std::move(right), rightToLeft ? 0 : m_width - rightWidth, rightTop);
        m_height += beside ? leftHeight : leftHeight + rightHeight;
    }

    void add(ReceiptRule)
    {
        m_ruleTops.push_back(m_height);
        m_height += blankRowHeight;
    }

    void add(ReceiptFeed) { m_height += blankRowHeight; }

    qreal height() const { return m_height; }

    // Follows the order of the elements; columns give all left lines and then all right lines,
    // even when printed side by side. Rules and feeds add nothing.
    std::vector<QString> visualLines() const
    {
        std::vector<QString> lines;
        for (const PlacedText& text : m_texts)
            text.paragraph.appendVisualLines(lines);
        return lines;
    }

    void paint(QPainter& painter) const
    {
        painter.setPen(Qt::black);
        for (const PlacedText& text : m_texts)
            text.paragraph.paint(painter, text.origin);
        for (qreal top : m_ruleTops)
            for (qreal x = 0; x < m_width; x += dashStep)
                painter.fillRect(QRectF(x, top + dashTop, dashWidth, dashHeight), Qt::black);
    }

private:
    // The origin is the layout's own zero point, not the ink's left edge, and its x may be far
    // below 0.
    struct PlacedText {
        Paragraph paragraph;
        QPointF origin;
    };

    // Puts a start-aligned paragraph so that its widest line begins at x: right to left, its
    // lines sit at the right end of the line width.
    void placeBox(Paragraph&& paragraph, qreal x, qreal y)
    {
        // An unbounded right column of natural width 150 has its text starting at 999,850 when set
        // right to left; taking that off x brings it back to the wanted place.
        const qreal lineStart =
            m_direction == Qt::RightToLeft ? paragraph.lineWidth() - paragraph.naturalWidth() : 0;
        const QPointF origin(x - lineStart, y);
        m_texts.push_back({std::move(paragraph), origin});
    }

    QString m_language;
    hw::PaperWidth m_paper;
    int m_width;
    Qt::LayoutDirection m_direction;
    std::vector<PlacedText> m_texts;
    std::vector<qreal> m_ruleTops;
    // The top of the next element, and after the last one the height of the whole receipt.
    qreal m_height = 0;
};

bool isBlackDot(QRgb pixel)
{
    // The weights add up to 1000, so the comparison stays in whole numbers: grey 139 prints black
    // and grey 140 stays white, as does pure green at 149,685.
    return 299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel) < 140 * 1000;
}

ReceiptLayout laidOut(const hw::ReceiptDocument& document, hw::PaperWidth paper)
{
    ReceiptLayout layout(document.language, paper);
    for (const ReceiptElement& element : document.elements) {
        // The element's type selects the matching add overload at compile time.
        std::visit([&](const auto& e) { layout.add(e); }, element);
        // Checked after each element, so an endless receipt stops early; a height exactly at the
        // limit still passes.
        if (layout.height() > longestReceiptDots)
            throw ReceiptTooLong();
    }
    return layout;
}

} // namespace

hw::RasterImage rasterizeReceipt(const hw::ReceiptDocument& document, hw::PaperWidth paper)
{
    const ReceiptLayout layout = laidOut(document, paper);
    // Rounded up so that a fractional last row is not cut: 61.2 gives 62 rows. An empty receipt
    // gets one blank row.
    const int height = std::max(1, static_cast<int>(std::ceil(layout.height())));
    QImage image(paper.dots(), height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper is made white before anything is drawn.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        layout.paint(painter);
    }
    return toRasterImage(image);
}

std::vector<QString> receiptVisualLines(const hw::ReceiptDocument& document, hw::PaperWidth paper)
{
    return laidOut(document, paper).visualLines();
}

hw::RasterImage toRasterImage(const QImage& image)
{
    // Both formats store a pixel as one 32-bit QRgb, which the cast below relies on; other formats
    // are converted first.
    const bool direct =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const QImage pixels = direct ? image : image.convertToFormat(QImage::Format_ARGB32);
    const int rowBytes = pixels.width() / 8;
    // Zeroed bytes mean white, so only black dots have to be written.
    QByteArray bytes(qsizetype{rowBytes} * pixels.height(), 0);
    char* out = bytes.data();
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        // Eight pixels share a byte, the leftmost in the highest bit: x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < rowBytes * 8; ++x)
            if (isBlackDot(row[x]))
                out[x / 8] = static_cast<char>(out[x / 8] | (0x80 >> (x % 8)));
        out += rowBytes;
    }
    return hw::RasterImage(pixels.width(), pixels.height(), std::move(bytes));
}

} // namespace pos::app
