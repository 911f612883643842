// Text and raster encodings byte for byte, and which documents text mode may print.
#include "pos_hardware/escpos_encoder.h"

#include "pos_core/errors.h"

#include <gtest/gtest.h>

#include <QFile>

#include <vector>

namespace pos::test {
namespace {

using namespace pos::hw;

QByteArray hex(const char* spaced)
{
    return QByteArray::fromHex(spaced);
}

QByteArray repeated(const char* spacedHex, int times)
{
    return hex(spacedHex).repeated(times);
}

// Every text document opens with these bytes: initialise the printer, then select the code page.
// The reset matters because alignment, bold or size left over from an earlier job would otherwise
// carry into this one.
const QByteArray textStart = hex("1B 40 1B 74 13");
const QByteArray cut = hex("1D 56 42 03");
// Alignment, bold and size are all sent even at their plain values, and textReset puts them back
// after the element, so no element depends on the one before it.
const QByteArray plainText = hex("1B 61 00 1B 45 00 1D 21 00");
const QByteArray textReset = hex("1D 21 00 1B 45 00 1B 61 00");

// Expected bytes for a document with one unstyled text element; the caller supplies only the
// encoded characters, without the line feed.
QByteArray plainLine(const char* bytesHex)
{
    return textStart + plainText + hex(bytesHex) + "\n" + textReset + cut;
}

// The default language matters to encodesAsText, which refuses some languages whatever the text
// contains.
ReceiptDocument document(std::vector<ReceiptElement> elements, QString language = "en")
{
    return ReceiptDocument{std::move(elements), std::move(language)};
}

TEST(EscPosEncoder, TextGoldens)
{
    struct Case {
        const char* what;
        ReceiptDocument document;
        PaperWidth paper;
        QByteArray expected;
    };
    // Wrapping counts characters: large ones are twice as wide, so 58 mm paper holds 16 instead of
    // 32. Aligned text gets no padding, since the printer aligns it, but columns are padded with
    // spaces: 8 + 16 + 8 = 32. The long label has 30 characters and cannot share a line with
    // "9.99", so the value follows after 28 spaces. The unpaired surrogates are given low before
    // high, so they cannot join into a pair and must yield two question marks.
    const std::vector<Case> cases{
        {"no elements", document({}), PaperWidth::mm80, hex("1B 40 1B 74 13 1D 56 42 03")},
        {"centred bold large", document({ReceiptText{"Total", LineAlign::center, true, true}}),
         PaperWidth::mm80,
         textStart + hex("1B 61 01 1B 45 01 1D 21 11 54 6F 74 61 6C 0A") + textReset + cut},
        {"large text wraps at half the line",
         document({ReceiptText{"0123456789ABCDEFGHIJ", LineAlign::end, false, true}}),
         PaperWidth::mm58,
         textStart + hex("1B 61 02 1B 45 00 1D 21 11") + "0123456789ABCDEF\nGHIJ\n" + textReset +
             cut},
        {"rule on 58 mm", document({receiptRule}), PaperWidth::mm58,
         textStart + repeated("2D", 32) + "\n" + cut},
        {"rule on 80 mm", document({receiptRule}), PaperWidth::mm80,
         textStart + repeated("2D", 48) + "\n" + cut},
        {"feed", document({ReceiptFeed{}}), PaperWidth::mm58, textStart + "\n" + cut},
        {"code page and euro", document({ReceiptText{"Café € 5"}}), PaperWidth::mm80,
         plainLine("43 61 66 82 20 D5 20 35")},
        {"substitutes", document({ReceiptText{"«a» “b” ‘c’ 1–2—3−4\u00A0x\u202Fy"}}),
         PaperWidth::mm80,
         plainLine("AE 61 AF 20 22 62 22 20 27 63 27 20 31 2D 32 2D 33 2D 34 20 78 20 79")},
        {"tab, carriage return and NUL",
         document({ReceiptText{QString("a\tb\r") + QChar(0) + "c"}}), PaperWidth::mm80,
         plainLine("61 3F 62 3F 3F 63")},
        {"surrogate pair is one character", document({ReceiptText{"x😀y"}}), PaperWidth::mm80,
         plainLine("78 3F 79")},
        {"unpaired surrogates", document({ReceiptText{QString(QChar(0xDC00)) + QChar(0xD800)}}),
         PaperWidth::mm80, plainLine("3F 3F")},
        {"columns side by side, bold", document({ReceiptColumns{"Subtotal", "1,234.50", true}}),
         PaperWidth::mm58,
         textStart + hex("1B 45 01") + "Subtotal" + QByteArray(16, ' ') + "1,234.50\n" +
             hex("1B 45 00") + cut},
        {"value on its own line",
         document({ReceiptColumns{"Amoxicillin 250mg capsules x20", "9.99"}}), PaperWidth::mm58,
         textStart + hex("1B 45 00") + "Amoxicillin 250mg capsules x20\n" + QByteArray(28, ' ') +
             "9.99\n" + hex("1B 45 00") + cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared as spaced hex so that a failure shows readable bytes instead of control
        // characters.
        EXPECT_EQ(EscPosEncoder(c.paper).encode(c.document).bytes().toHex(' '),
                  c.expected.toHex(' '));
    }
}

// A receipt with every element kind, accented text, wrapping and both column shapes.
ReceiptDocument sampleReceipt()
{
    // The lengths are chosen to cross the paper widths. The 32-character paracetamol label shares
    // a line with its price on 80 mm but not on 58 mm, and the 51-character ibuprofen label is too
    // long for either. Any edit here changes the expected bytes in both golden files.
    return document({
        ReceiptText{"Pharmacie Étoile", LineAlign::center, true, true},
        ReceiptText{"12 rue de la Santé\nSão Paulo — Zürich", LineAlign::center},
        receiptRule,
        ReceiptText{"Receipt R1-000042 · 2026-12-17 14:05"},
        ReceiptFeed{},
        ReceiptColumns{"Paracétamol 500 mg comprimés × 2", "3,40 €"},
        ReceiptColumns{"Ibuprofen 400 mg film-coated tablets, box of thirty", "12,95 €"},
        ReceiptColumns{"Crème solaire SPF 50", "1 234,00 €"},
        receiptRule,
        ReceiptColumns{"Total", "1 250,35 €", true},
        ReceiptColumns{"Espèces", "1 300,00 €"},
        ReceiptColumns{"Rendu", "49,65 €"},
        ReceiptFeed{},
        ReceiptText{"¡Gracias! «Merci» – ¿Vuelva pronto?", LineAlign::center},
        ReceiptText{"\tTab, ½ and Ð are not printable", LineAlign::end, true},
    });
}

QByteArray golden(const char* name)
{
    // The directory macro must expand to a string literal, because it is joined with "/" at
    // compile time.
    QFile file(QStringLiteral(POS_HARDWARE_TEST_DATA "/") + name);
    // ASSERT_TRUE cannot be used in a function that returns a value. After a failed open the
    // result is empty, so the caller's comparison fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

TEST(EscPosEncoder, SampleReceiptMatchesCommittedBytes)
{
    EXPECT_EQ(EscPosEncoder(PaperWidth::mm58).encode(sampleReceipt()).bytes(),
              golden("sample_receipt_58mm.bin"));
    EXPECT_EQ(EscPosEncoder(PaperWidth::mm80).encode(sampleReceipt()).bytes(),
              golden("sample_receipt_80mm.bin"));
}

TEST(EscPosEncoder, RasterBandsOfAtMost128Rows)
{
    // 576 dots are 72 bytes a row. Varying byte values make lost or shifted data visible, which a
    // blank image would hide.
    QByteArray pixels(72 * 300, 0);
    for (qsizetype i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<char>(i * 7 % 256);
    const QByteArray bytes =
        EscPosEncoder(PaperWidth::mm80).encodeRaster(RasterImage(576, 300, pixels)).bytes();

    // Each band has its own header with the width in bytes and the row count, low byte first: 48
    // 00 is 72 bytes, 80 00 is 128 rows and 2C 00 is the remaining 300 − 256 = 44. Raster output
    // starts without the code page selection, and the paper is cut once, after the last band.
    const QByteArray expected = hex("1B 40") + hex("1D 76 30 00 48 00 80 00") +
        pixels.first(72 * 128) + hex("1D 76 30 00 48 00 80 00") +
        pixels.sliced(72 * 128, 72 * 128) + hex("1D 76 30 00 48 00 2C 00") +
        pixels.sliced(72 * 256) + cut;
    EXPECT_EQ(bytes, expected);
}

TEST(EscPosEncoder, RasterNarrowerThanPaperKeepsItsWidth)
{
    const QByteArray bytes = EscPosEncoder(PaperWidth::mm80)
                                 .encodeRaster(RasterImage(384, 1, QByteArray(48, '\xFF')))
                                 .bytes();
    // The header says 30 00, which is 48 bytes or 384 dots: the row is not padded to the paper's
    // 72 bytes.
    EXPECT_EQ(bytes, hex("1B 40 1D 76 30 00 30 00 01 00") + QByteArray(48, '\xFF') + cut);
}

TEST(EscPosEncoder, RasterWiderThanPaperRefused)
{
    try {
        // 584 is the next whole-byte width above 576, and 73 bytes is the right size for it, so
        // the image itself is valid and the refusal has to come from the encoder.
        EscPosEncoder(PaperWidth::mm80).encodeRaster(RasterImage(584, 1, QByteArray(73, 0)));
        ADD_FAILURE() << "accepted";
    } catch (const core::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Wider than the paper (576 dots)");
        EXPECT_EQ(e.name(), "image.width");
        EXPECT_EQ(e.value(), "584");
    }
    // The same width that just fits 80 mm paper is too wide for the 384 dots of 58 mm.
    EXPECT_THROW(
        EscPosEncoder(PaperWidth::mm58).encodeRaster(RasterImage(576, 1, QByteArray(72, 0))),
        core::ArgumentError);
}

// 3 m of paper is 705 lines of 34 dots; a double-height line takes two.
TEST(EscPosEncoder, TextLongerThanTheLongestPaperIsRefusedLikeAPicture)
{
    const int fitting = longestReceiptDots / textLineDots;
    // Gives exactly count lines: the last "x" has no line break after it, so no empty line is
    // added. The count must be at least 1.
    const auto lines = [](int count) {
        return QString(QStringLiteral("x\n")).repeated(count - 1) + "x";
    };
    // The failing cases sit just past the limit. Large text needs 705 / 2 + 1 = 353 lines, which
    // take the height of 706, and a feed, a rule or a one-line column pair after 705 lines also
    // makes 706.
    const struct {
        std::vector<ReceiptElement> elements;
        bool fits;
    } cases[] = {
        {{ReceiptText{.text = lines(fitting)}}, true},
        {{ReceiptText{.text = lines(fitting + 1)}}, false},
        {{ReceiptText{.text = lines(fitting / 2 + 1), .large = true}}, false},
        {{ReceiptText{.text = lines(fitting)}, ReceiptFeed{}}, false},
        {{ReceiptText{.text = lines(fitting)}, receiptRule}, false},
        {{ReceiptText{.text = lines(fitting)}, ReceiptColumns{.left = "Soap", .right = "2.50"}},
         false},
        {{ReceiptText{.text = lines(120'000)}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elements.size());
        const auto encode = [&] {
            return EscPosEncoder(PaperWidth::mm80).encode(document(c.elements));
        };
        if (c.fits)
            EXPECT_NO_THROW(encode());
        else
            EXPECT_THROW(encode(), ReceiptTooLong);
    }
}

TEST(EscPosEncoder, DrawerKickIsOneSharedDocument)
{
    EXPECT_EQ(EscPosEncoder::drawerKick().bytes(), hex("1B 70 00 19 FA"));
    // Comparing addresses shows that both calls return a reference to the same object and not a
    // fresh copy.
    EXPECT_EQ(&EscPosEncoder::drawerKick(), &EscPosEncoder::drawerKick());
}

TEST(EscPosEncoder, WhichDocumentsPrintAsText)
{
    struct Case {
        const char* what;
        ReceiptDocument document;
        bool asText;
    };
    // Two separate conditions can refuse text mode. The Arabic, Persian and Hebrew cases contain
    // only Latin letters, and the Urdu one has no elements, so the language alone decides there.
    // The emoji and Eth cases are in English, so a single character decides, in the label or the
    // value of a column pair. encode() itself does not refuse such characters but prints a
    // question mark, so this has to be asked first.
    const std::vector<Case> cases{
        {"Latin with accents and substitutes",
         document({ReceiptText{"Café € 5 «ok» ÿ"}, receiptRule, ReceiptFeed{}}), true},
        {"rules and feeds only", document({receiptRule, ReceiptFeed{}}), true},
        {"Arabic", document({ReceiptText{"Total"}}, "ar"), false},
        {"Persian", document({ReceiptText{"Total"}}, "fa"), false},
        {"Hebrew", document({ReceiptText{"Total"}}, "he"), false},
        {"Urdu", document({}, "ur"), false},
        {"rupee sign", document({ReceiptText{"Total ₹ 50"}}, "hi"), false},
        {"emoji in a value", document({ReceiptColumns{"Total", "5 😀"}}), false},
        {"Eth in a label", document({ReceiptColumns{"Ð", "5"}}), false},
        {"Devanagari", document({ReceiptText{"कुल"}}, "hi"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EscPosEncoder::encodesAsText(c.document), c.asText);
    }
}

} // namespace
} // namespace pos::test
