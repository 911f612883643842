// The ESC/POS text and raster encodings and the text layout they use.
#include "pos_hardware/escpos_encoder.h"

#include "pos_hardware/printer_characters.h"

#include "pos_core/errors.h"

#include <algorithm>
#include <string>

namespace pos::hw {
namespace {

// Builds printer jobs in two ways for one paper width: encode() lays text out with wrap() and
// columns() and turns each code point into one byte, while encodeRaster() cuts a finished picture
// into bands. encodesAsText() tells a caller beforehand whether text mode suits a document;
// encode() does not ask it and prints a question mark for what it cannot show. Both kinds of job
// start with the initialise command and end with a partial cut, and nothing is remembered from one
// job to the next.
constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char LF = 0x0A;

const QByteArray initialise{"\x1B\x40", 2};
const QByteArray codePage858{"\x1B\x74\x13", 3};
const QByteArray partialCut{"\x1D\x56\x42\x03", 4};

constexpr char replacementByte = '?';

// Calls f with every code point: a high surrogate followed by a low one is one code point, an
// unpaired surrogate stands for itself.
template <typename F>
void forEachCodePoint(QStringView text, F&& f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // The bound is tested before the next unit is read, so a high surrogate at the very end is
        // passed on alone.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            f(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            // Skips the low half, which would otherwise be visited again as an unpaired surrogate.
            ++i;
        } else {
            f(char32_t{unit});
        }
    }
}

bool allPrintable(QStringView text)
{
    bool printable = true;
    forEachCodePoint(text,
                     [&](char32_t c) { printable = printable && EscPosEncoder::printable(c); });
    return printable;
}

// Must accept the same characters as printable(), apart from the line feed, which wrap() has
// already turned into line breaks. A surrogate pair arrives as one code point and so becomes a
// single question mark.
char printerByte(char32_t c)
{
    if (c >= 32 && c <= 126)
        return static_cast<char>(c);
    if (const auto byte = printerCharacterByte(c))
        return static_cast<char>(*byte);
    return replacementByte;
}

void appendLine(QByteArray& out, QStringView line)
{
    forEachCodePoint(line, [&](char32_t c) { out.append(printerByte(c)); });
    out.append(LF);
}

void appendCommand(QByteArray& out, char prefix, char command, int argument)
{
    out.append(prefix).append(command).append(static_cast<char>(argument));
}

bool isBlank(QStringView text)
{
    // Empty text counts as blank too; wrapParagraph() relies on this to avoid emitting an empty
    // line before a cut word.
    return std::ranges::all_of(text, [](QChar c) { return c.isSpace(); });
}

void requireWidth(int width)
{
    if (width < 1)
        throw core::ArgumentError("The width must be at least 1", "width", std::to_string(width));
}

void wrapParagraph(QStringView paragraph, int width, QStringList& lines)
{
    const auto indentEnd = std::ranges::find_if_not(paragraph, [](QChar c) { return c.isSpace(); });
    const QStringView indentation = paragraph.first(indentEnd - paragraph.begin());
    // Indentation as wide as the line or wider is dropped, since it would leave no room for a
    // word.
    QString current = indentation.size() < width ? indentation.toString() : QString();
    // Splitting on single blanks yields empty words for repeated ones, so "a  b" keeps both its
    // blanks when it fits on the line.
    for (QStringView word : paragraph.sliced(indentation.size()).split(u' ')) {
        // Cuts full-width pieces off a long word: at width 4, "ab cdefghij" gives "ab", "cdef" and
        // "ghij". The last piece is exactly 4 long, so it leaves the loop and is placed like an
        // ordinary word.
        while (word.size() > width) {
            if (!isBlank(current))
                lines.append(current);
            lines.append(word.first(width).toString());
            word = word.sliced(width);
            current.clear();
        }
        if (isBlank(current)) {
            current += word;
        } else if (current.size() + 1 + word.size() > width) {
            lines.append(current);
            current = word.toString();
        } else {
            current += u' ';
            current += word;
        }
    }
    // Runs even when nothing was collected, so an empty paragraph still yields one line and wrap()
    // never returns an empty list.
    lines.append(current);
}

} // namespace

EncodedDocument EscPosEncoder::encode(const ReceiptDocument& document) const
{
    const int chars = m_paper.charsPerLine();
    QByteArray out = initialise + codePage858;
    qsizetype paperDots = 0;
    // Counts paper before an element's bytes are appended and throws once the total passes the
    // limit. At 34 dots a line, 705 lines take 23970 dots and pass; one more makes 24004 and
    // throws.
    const auto feed = [&](qsizetype lines, int dotsPerLine) {
        paperDots += lines * dotsPerLine;
        if (paperDots > longestReceiptDots)
            throw ReceiptTooLong();
    };
    for (const ReceiptElement& element : document.elements) {
        if (const auto* text = std::get_if<ReceiptText>(&element)) {
            // Large characters are twice as wide, so only half as many fit: 16 instead of 32 on
            // mm58.
            const QStringList lines = wrap(text->text, text->large ? chars / 2 : chars);
            feed(lines.size(), text->large ? 2 * textLineDots : textLineDots);
            appendCommand(out, ESC, 'a', static_cast<int>(text->align));
            appendCommand(out, ESC, 'E', text->bold ? 1 : 0);
            appendCommand(out, GS, '!', text->large ? 0x11 : 0x00);
            for (const QString& line : lines)
                appendLine(out, line);
            // Size, bold and alignment go back to normal after each text, because the columns and
            // rules that follow do not set all of them themselves.
            appendCommand(out, GS, '!', 0);
            appendCommand(out, ESC, 'E', 0);
            appendCommand(out, ESC, 'a', 0);
        } else if (const auto* columnsElement = std::get_if<ReceiptColumns>(&element)) {
            const QStringList lines = columns(columnsElement->left, columnsElement->right, chars);
            feed(lines.size(), textLineDots);
            appendCommand(out, ESC, 'E', columnsElement->bold ? 1 : 0);
            for (const QString& line : lines)
                appendLine(out, line);
            appendCommand(out, ESC, 'E', 0);
        } else if (std::holds_alternative<ReceiptRule>(element)) {
            feed(1, textLineDots);
            out.append(QByteArray(chars, '-')).append(LF);
        } else {
            feed(1, textLineDots);
            out.append(LF);
        }
    }
    out += partialCut;
    return EncodedDocument(std::move(out));
}

EncodedDocument EscPosEncoder::encodeRaster(const RasterImage& image) const
{
    if (image.width() > m_paper.dots())
        throw core::ArgumentError("Wider than the paper (" + std::to_string(m_paper.dots()) +
                                      " dots)",
                                  "image.width", std::to_string(image.width()));
    constexpr int bandRows = 128;
    const int rowBytes = image.bytesPerRow();
    QByteArray out = initialise;
    // Allows 8 header bytes per band. A height of 300 makes bands of 128, 128 and 44 rows, and 300
    // / 128 + 1 is 3; an exact multiple of 128 merely reserves one header too many.
    out.reserve(out.size() + image.bytes().size() + (image.height() / bandRows + 1) * 8 +
                partialCut.size());
    for (int row = 0; row < image.height(); row += bandRows) {
        const int rows = std::min(bandRows, image.height() - row);
        // Sizes go low byte first, the width in bytes and the height in rows: a full band on mm80
        // paper at 576 dots sends 72, 0 and 128, 0.
        const char header[] = {GS,
                               'v',
                               '0',
                               0,
                               static_cast<char>(rowBytes % 256),
                               static_cast<char>(rowBytes / 256),
                               static_cast<char>(rows % 256),
                               static_cast<char>(rows / 256)};
        out.append(header, sizeof header);
        out.append(image.bytes().constData() + qsizetype{row} * rowBytes,
                   qsizetype{rows} * rowBytes);
    }
    out += partialCut;
    return EncodedDocument(std::move(out));
}

bool EscPosEncoder::encodesAsText(const ReceiptDocument& document)
{
    static const QStringList pictureLanguages{"ar", "fa", "he", "ur"};
    // The language decides before any character is looked at, so even a plain ASCII receipt in one
    // of these languages is refused.
    if (pictureLanguages.contains(document.language))
        return false;
    return std::ranges::all_of(document.elements, [](const ReceiptElement& element) {
        if (const auto* text = std::get_if<ReceiptText>(&element))
            return allPrintable(text->text);
        if (const auto* columnsElement = std::get_if<ReceiptColumns>(&element))
            return allPrintable(columnsElement->left) && allPrintable(columnsElement->right);
        // Rules and feeds carry no characters of their own, so they never force a picture.
        return true;
    });
}

const EncodedDocument& EscPosEncoder::drawerKick()
{
    // The explicit length matters because the command contains a zero byte, at which a plain C
    // string would end.
    static const EncodedDocument kick(QByteArray("\x1B\x70\x00\x19\xFA", 5));
    return kick;
}

QStringList EscPosEncoder::wrap(const QString& text, int width)
{
    requireWidth(width);
    QStringList lines;
    for (QStringView paragraph : QStringView(text).split(u'\n'))
        wrapParagraph(paragraph, width, lines);
    return lines;
}

QStringList EscPosEncoder::columns(const QString& left, const QString& right, int width)
{
    QStringList lines = wrap(left, width);
    const qsizetype gap = width - right.size();
    // A gap of 2 is the least that holds one character of the label and one blank. At width 32
    // with "4.50" the gap is 28, so a last label line of up to 27 characters shares the line with
    // the value.
    if (gap >= 2) {
        const QString last = lines.takeLast();
        if (last.size() <= gap - 1) {
            lines.append(last.leftJustified(gap) + right);
            return lines;
        }
        // The line was only borrowed for measuring; it goes back before the value gets its own
        // line.
        lines.append(last);
    }
    lines.append(right.rightJustified(width));
    return lines;
}

bool EscPosEncoder::printable(char32_t codePoint)
{
    return codePoint == '\n' || (codePoint >= 32 && codePoint <= 126) ||
        printerCharacterByte(codePoint).has_value();
}

} // namespace pos::hw
