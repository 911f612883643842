// Receipts drawn as raster pictures: size, fixed rows, threshold, bit order and right to left.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/printing/receipt_font.h"
#include "pos_app/printing/receipt_raster.h"

#include "pos_hardware/escpos_encoder.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QRawFont>

#include <bit>
#include <optional>
#include <vector>

namespace pos::test {
namespace {

using namespace pos::hw;
using app::rasterizeReceipt;

// Turns small receipts into one-bit pictures with rasterizeReceipt and checks them by reading
// single dots, the black span of a band of rows, or the amount of black. Text layout is judged
// against the paper's width or against a second drawing, not against stored pictures, so letter
// shapes are not pinned. Fixed parts such as the rule, the feed and the grey threshold are checked
// dot by dot. The last tests cover what the drawing rests on: direction from a language tag,
// installed font families, weight and size.
bool black(const RasterImage& image, int x, int y)
{
    // Rows follow one another, bytesPerRow() bytes each, with eight dots to a byte and the
    // leftmost in the high bit. On 576-dot paper, dot (10, 2) is in byte 2 * 72 + 1 = 145 under
    // the mask 0x80 >> 2 = 0x20.
    const auto byte = static_cast<unsigned char>(image.bytes()[y * image.bytesPerRow() + x / 8]);
    return byte & (0x80 >> (x % 8));
}

// The leftmost and rightmost black columns of rows [top, bottom), or none when all white.
std::optional<std::pair<int, int>> blackColumns(const RasterImage& image, int top, int bottom)
{
    // Stays empty for an all-white band, which callers use to test for blankness. The first black
    // dot sets both ends and later ones only widen the pair: black at 5 and then at 2 gives {5,
    // 5}, then {2, 5}.
    std::optional<std::pair<int, int>> span;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (black(image, x, y))
                span = span ? std::pair{std::min(span->first, x), std::max(span->second, x)}
                            : std::pair{x, x};
    return span;
}

// Counts ink wherever it lies, so the same text drawn at two positions can be compared without
// lining the pictures up.
int blackCount(const RasterImage& image)
{
    int count = 0;
    // std::popcount takes only unsigned types, hence the cast.
    for (char byte : image.bytes())
        count += std::popcount(static_cast<unsigned char>(byte));
    return count;
}

// English, and so left to right, unless a test names another language.
ReceiptDocument document(std::vector<ReceiptElement> elements, QString language = "en")
{
    return ReceiptDocument{std::move(elements), std::move(language)};
}

TEST(ReceiptRaster, NoElementsIsOneWhiteRow)
{
    // An empty receipt still gives a picture of height one. Its single row takes 576 / 8 = 72
    // bytes, and a zero bit is white.
    const RasterImage image = rasterizeReceipt(document({}), PaperWidth::mm80);
    EXPECT_EQ(image.width(), 576);
    EXPECT_EQ(image.height(), 1);
    EXPECT_EQ(image.bytes(), QByteArray(72, 0));
}

TEST(ReceiptRaster, RuleIsDashedRowOfThirty)
{
    for (PaperWidth paper : {PaperWidth::mm58, PaperWidth::mm80}) {
        SCOPED_TRACE(toString(paper));
        const RasterImage image = rasterizeReceipt(document({receiptRule}), paper);
        // The size has to be right before the loops run, because black() indexes the bytes without
        // a range check. ASSERT stops the test here, where EXPECT would go on.
        ASSERT_EQ(image.width(), paper.dots());
        ASSERT_EQ(image.height(), 30);
        // The dash repeats every 12 dots, 8 black and 4 white: columns 0 to 7 are black, 8 to 11
        // white, and 12 starts the next dash. Only the two middle rows carry it, which leaves 14
        // white rows above and 14 below.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(black(image, x, y), (y == 14 || y == 15) && x % 12 < 8)
                    << "x " << x << " y " << y;
    }
}

TEST(ReceiptRaster, FeedAddsThirtyWhiteRows)
{
    const RasterImage text = rasterizeReceipt(document({ReceiptText{"Total"}}), PaperWidth::mm58);
    const RasterImage fed =
        rasterizeReceipt(document({ReceiptText{"Total"}, ReceiptFeed{}}), PaperWidth::mm58);
    EXPECT_EQ(fed.height(), text.height() + 30);
    // Rows are stored top to bottom at the same width in both pictures, so the shorter one must be
    // an exact prefix of the longer: the feed changes nothing above it.
    EXPECT_EQ(fed.bytes().first(text.bytes().size()), text.bytes());
    EXPECT_FALSE(blackColumns(fed, text.height(), fed.height()));
}

TEST(ReceiptRaster, DarkPixelsBecomeBlackDotsLeftmostInTheHighBit)
{
    struct Case {
        QRgb pixel;
        bool black;
    };
    // The threshold is 140 and a dot is black only below it. The lumas in the comments follow the
    // weights 0.299, 0.587 and 0.114. One step less red than grey 140 gives about 139.7, which
    // must count as dark, so rounding to the nearest whole number would fail that case.
    const std::vector<Case> cases{
        {qRgb(150, 150, 150), false},                              // light grey: luma 150
        {qRgb(128, 128, 128), true},                               // mid grey
        {qRgb(255, 0, 0), true},                                   // pure red: luma 76
        {qRgb(140, 140, 140), false},                              // exactly 140 is not below it
        {qRgb(139, 140, 140), true},                               // just below
        {qRgba(255, 255, 255, 0), false},                          // alpha is ignored
        {qRgba(0, 0, 0, 0), true},        {qRgb(0, 0, 255), true}, // pure blue: luma 29
    };
    // Eight cases fill exactly the second of the row's two bytes. ARGB32 keeps the alpha of each
    // pixel, so the two cases with alpha 0 reach the conversion as written.
    QImage image(16, 1, QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (int i = 0; i < static_cast<int>(cases.size()); ++i)
        image.setPixel(i + 8, 0, cases[i].pixel); // second byte; the first stays white
    const RasterImage raster = app::toRasterImage(image);
    ASSERT_EQ(raster.bytes().size(), 2);
    EXPECT_EQ(raster.bytes()[0], 0);
    for (int i = 0; i < static_cast<int>(cases.size()); ++i)
        EXPECT_EQ(black(raster, i + 8, 0), cases[i].black) << i;
    // Checks the bit order without black(), which has that order built in. The cases read from the
    // left as white, black, black, white, black, white, black, black, giving 0110 1011; the
    // opposite order would give 1101 0110.
    EXPECT_EQ(static_cast<unsigned char>(raster.bytes()[1]), 0b0110'1011);
}

TEST(ReceiptRaster, ColumnsMirrorRightToLeft)
{
    const int width = PaperWidth::mm80.dots();
    struct Case {
        const char* what;
        QString language;
        QString left;
        QString right;
        bool nearLeftEdge;
    };
    // One column of each pair is empty, so the black span belongs to the other one alone. The
    // label starts at the reading edge and the amount ends at the far one, so Arabic swaps their
    // sides.
    const std::vector<Case> cases{
        {"Arabic label", "ar", "الإجمالي", "", false},
        {"Arabic amount", "ar", "", "12.50", true},
        {"English label", "en", "Total", "", true},
        {"English amount", "en", "", "12.50", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RasterImage image = rasterizeReceipt(
            document({ReceiptColumns{c.left, c.right}}, c.language), PaperWidth::mm80);
        const auto span = blackColumns(image, 0, image.height());
        ASSERT_TRUE(span);
        if (c.nearLeftEdge) {
            // Allows up to three white columns before the ink. The check for the right edge allows
            // the same: on 576 dots the last column is 575, and width - 4 is 572.
            EXPECT_LE(span->first, 3);
            EXPECT_LT(span->second, width / 3);
        } else {
            EXPECT_GE(span->second, width - 4);
            EXPECT_GT(span->first, width * 2 / 3);
        }
    }
}

TEST(ReceiptRaster, ColumnsShareBaselineWhenValueFits)
{
    // The label drawn alone gives the height of one line, to compare with the picture that also
    // holds the amount.
    const RasterImage label =
        rasterizeReceipt(document({ReceiptColumns{"Total", ""}}), PaperWidth::mm80);
    const RasterImage both =
        rasterizeReceipt(document({ReceiptColumns{"Total", "12.50"}}), PaperWidth::mm80);
    EXPECT_EQ(both.height(), label.height());
    // Digits and capitals sit on the baseline: their lowest black rows match.
    auto lowestRow = [](const RasterImage& image, int fromX, int toX) {
        // Rows are scanned downwards, so the last hit is the lowest black row; -1 means the range
        // has no black.
        int lowest = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = fromX; x < toX; ++x)
                if (black(image, x, y))
                    lowest = y;
        return lowest;
    };
    // The label lies within the left 200 columns and the amount within the right 176, so each
    // range sees only its own text. "Total" and "12.50" have no letters that hang below the
    // baseline.
    EXPECT_EQ(lowestRow(both, 0, 200), lowestRow(both, 400, 576));
}

TEST(ReceiptRaster, ValueTooWideGoesBelowItsLabel)
{
    // Forty digits are far wider than two thirds of the paper less the gap.
    const QString value = QString("8").repeated(40);
    const int width = PaperWidth::mm80.dots();
    for (const QString& language : {QString("en"), QString("ar")}) {
        SCOPED_TRACE(language.toStdString());
        const bool rightToLeft = language == "ar";
        const QString label = rightToLeft ? "الإجمالي" : "Total";
        // The label's height when drawn alone marks the row where the value's part of the full
        // picture begins.
        const int labelRow =
            rasterizeReceipt(document({ReceiptColumns{label, ""}}, language), PaperWidth::mm80)
                .height();
        const RasterImage image =
            rasterizeReceipt(document({ReceiptColumns{label, value}}, language), PaperWidth::mm80);
        // More than ten further rows means that the value took a line of its own, not that the
        // label's line grew by a dot or two.
        ASSERT_GT(image.height(), labelRow + 10);

        // The two bands meet at labelRow without overlapping, because blackColumns leaves out the
        // bottom row it is given.
        const auto labelSpan = blackColumns(image, 0, labelRow);
        const auto valueSpan = blackColumns(image, labelRow, image.height());
        ASSERT_TRUE(labelSpan && valueSpan);
        if (rightToLeft) {
            EXPECT_GT(labelSpan->first, width * 2 / 3);
            // Below its label the value still keeps to the end side, which is the left edge in
            // Arabic and the right edge in English.
            EXPECT_LE(valueSpan->first, 3);
        } else {
            EXPECT_LT(labelSpan->second, width / 3);
            EXPECT_GE(valueSpan->second, width - 4);
        }
    }
}

TEST(ReceiptRaster, OverhangingGlyphsStayOnPaper)
{
    // Nastaliq letters reach far past their advances; at the paper's edge they must not be cut.
    for (LineAlign align : {LineAlign::start, LineAlign::end}) {
        SCOPED_TRACE(toString(align));
        const RasterImage edge =
            rasterizeReceipt(document({ReceiptText{"کل", align}}, "ur"), PaperWidth::mm58);
        // Centred text has white paper on both sides, so its ink serves as the uncut measure.
        const RasterImage centre = rasterizeReceipt(
            document({ReceiptText{"کل", LineAlign::center}}, "ur"), PaperWidth::mm58);
        // Letters cut off at the edge would lose ink. The tolerance is a tenth of the centred
        // count: with 500 black dots, the edge drawing may have 450 to 550.
        EXPECT_NEAR(blackCount(edge), blackCount(centre), blackCount(centre) / 10);
    }
}

TEST(ReceiptRaster, EveryImageIsAsWideAsThePaper)
{
    const std::vector<ReceiptDocument> documents{
        document({}),
        document({ReceiptText{"Pharmacie Étoile", LineAlign::center, true, true}, receiptRule,
                  ReceiptColumns{"Paracétamol 500 mg", "3,40 €"}, ReceiptFeed{}}),
        document({ReceiptText{"صيدلية النجمة\nالقاهرة", LineAlign::center, true, true},
                  ReceiptColumns{"الإجمالي", "1,250.35", true}},
                 "ar"),
        document({ReceiptText{"आपका धन्यवाद"}, ReceiptColumns{"कुल", "₹ 50"}}, "hi"),
        document({ReceiptText{"谢谢惠顾"}, ReceiptColumns{"合计", "¥3.40"}}, "zh"),
        document({ReceiptText{"آپ کا شکریہ", LineAlign::end}}, "ur"),
    };
    for (PaperWidth paper : {PaperWidth::mm58, PaperWidth::mm80}) {
        for (const ReceiptDocument& d : documents) {
            SCOPED_TRACE(toString(paper) + " " + d.language.toStdString());
            const RasterImage image = rasterizeReceipt(d, paper);
            EXPECT_EQ(image.width(), paper.dots());
            // The encoder is built for the same paper as the picture, so this also shows that the
            // two agree on the width for every sample script.
            EXPECT_NO_THROW(EscPosEncoder(paper).encodeRaster(image));
        }
    }
}

TEST(ReceiptRaster, RightToLeftLanguages)
{
    // A script subtag outranks the language: ar-Latn is left to right and ku-Arab right to left,
    // while a region after it, as in pa-Arab-PK, changes nothing. In az-Arab-Latn the earlier Arab
    // does not win. Case and underscores do not matter, iw is the older code for Hebrew, and
    // "arab" standing first is read as a language, not a script.
    const std::vector<std::pair<const char*, bool>> cases{
        {"ar", true},       {"ur", true},       {"iw", true},
        {"ckb", true},      {"ku-Arab", true},  {"az-Arab-Latn", false},
        {"en", false},      {"ar_EG", true},    {"ar-Latn", false},
        {"uz-Cyrl", false}, {"zh-Hans", false}, {"pa-Arab-PK", true},
        {"AR", true},       {"", false},        {"arab", false},
    };
    for (const auto& [tag, rightToLeft] : cases)
        EXPECT_EQ(app::isRightToLeft(QString(tag)), rightToLeft) << tag;
}

TEST(ReceiptRaster, EveryFontFamilyIsInstalled)
{
    // A missing font package shows here, not as empty boxes on paper.
    const std::vector<std::pair<QString, char32_t>> families{
        {"Noto Sans", U'A'},
        {"Noto Sans Arabic", U'\u0628'},
        {"Noto Nastaliq Urdu", U'\u06D2'},
        {"Noto Sans Devanagari", U'\u0915'},
        {"Noto Sans CJK SC", U'\u4E2D'},
    };
    QStringList expected;
    for (const auto& [family, sample] : families) {
        SCOPED_TRACE(family.toStdString());
        expected << family;
        QFont font(family);
        // Qt quietly substitutes another family for a missing one. QFontInfo names the font really
        // used, so the substitution shows up here.
        EXPECT_EQ(QFontInfo(font).family(), family);
        // The family name alone does not prove coverage, so one character of the script the family
        // is there for is looked up too.
        EXPECT_TRUE(QRawFont::fromFont(font).supportsCharacter(sample));
    }
    // The order counts as well as the content, since earlier families are preferred when a
    // character is looked up.
    EXPECT_EQ(app::receiptFontFamilies(u"en"), expected);
    // Urdu takes the same list with Noto Nastaliq Urdu moved from index 2 to the front; the others
    // keep their order.
    expected.move(2, 0);
    EXPECT_EQ(app::receiptFontFamilies(u"ur"), expected);
}

TEST(ReceiptRaster, FontWeightFollowsBold)
{
    for (const char* language : {"en", "ar", "ur", "hi"})
        for (bool bold : {false, true}) {
            SCOPED_TRACE(std::string(language) + (bold ? " bold" : " regular"));
            const QFont font =
                app::receiptFont(QString(language), bold, false, hw::PaperWidth::mm80);
            // The style name belongs to the face that was loaded, so bold must find a real Bold
            // face in each script's font.
            EXPECT_EQ(QRawFont::fromFont(font).styleName(), bold ? "Bold" : "Regular");
        }
    EXPECT_EQ(app::receiptFont(u"en", false, true, hw::PaperWidth::mm80).pixelSize(), 40);
}

// The paper's characters per line, as digits, fit one line in a size still read at arm's
// length: a test page's ruler shows the width the settings name.
TEST(ReceiptRaster, ThePapersLineOfDigitsFitsOneLine)
{
    for (const PaperWidth paper : {PaperWidth::mm58, PaperWidth::mm80}) {
        SCOPED_TRACE(paper.charsPerLine());
        // Five repeats make 50 digits to cut the ruler from; left() would return all 50 if a paper
        // asked for more.
        const QString ruler = QStringLiteral("1234567890").repeated(5).left(paper.charsPerLine());
        // Counts lines after wrapping, so one digit too many for the width would give two.
        EXPECT_EQ(app::receiptVisualLines(document({ReceiptText{ruler}}), paper).size(), 1u);
        EXPECT_GE(app::receiptFont(u"en", false, false, paper).pixelSize(), 18);
    }
}

} // namespace
} // namespace pos::test
