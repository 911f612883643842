// The receipt model's values: checked construction, text forms, paper sizes, scans.
#include "pos_hardware/barcode_source.h"
#include "pos_hardware/encoded_document.h"
#include "pos_hardware/hardware_exception.h"
#include "pos_hardware/platform_info.h"
#include "pos_hardware/raster_image.h"
#include "pos_hardware/receipt_document.h"
#include "pos_hardware/receipt_printer.h"

#include "pos_core/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace pos::test {
namespace {

using core::ArgumentError;
using namespace pos::hw;

// Shared by every refused raster case, because width, height and byte count are all reported with
// the same message.
constexpr auto rasterMessage =
    "A raster image needs a positive width in whole bytes and width / 8 × height bytes";

TEST(HardwareTypes, ConstructionChecksItsBytes)
{
    // The construction is wrapped in a function so that it throws inside the test's try block and
    // not while the table is being built. The empty defaults are also checked: a refused raster
    // image carries neither an argument name nor a value.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::optional<const char*> message; // none: accepted
        const char* name = "";
        const char* value = "";
    };
    const std::vector<Case> cases{
        {"empty document", [] { EncodedDocument{std::vector<int>{}}; },
         "An encoded document cannot be empty", "bytes", "[]"},
        {"empty buffer", [] { EncodedDocument{QByteArray()}; },
         "An encoded document cannot be empty", "bytes", "[]"},
        {"256 in the list",
         [] {
             // The reported value is the whole list, not just the 256 that broke the rule.
             EncodedDocument{std::vector<int>{27, 256}};
         },
         "Every value must be a byte (0 to 255)", "bytes", "[27, 256]"},
        {"negative value", [] { EncodedDocument{std::vector<int>{-1}}; },
         "Every value must be a byte (0 to 255)", "bytes", "[-1]"},
        {"0 and 255",
         [] {
             EncodedDocument{std::vector<int>{0, 255}};
         },
         std::nullopt},
        {"width 12",
         [] {
             // 12 / 8 truncates to 1, so the byte count would match; only the whole-byte rule
             // refuses this width.
             RasterImage{12, 1, QByteArray(1, 0)};
         },
         rasterMessage},
        {"height 0",
         [] {
             // Zero rows need zero bytes, so the size matches and the height needs its own check.
             // The width 0 case works the same way.
             RasterImage{8, 0, QByteArray()};
         },
         rasterMessage},
        {"width 0",
         [] {
             RasterImage{0, 1, QByteArray()};
         },
         rasterMessage},
        {"3 bytes for 16 x 2",
         [] {
             // 16 / 8 × 2 = 4 bytes are needed, one more than given.
             RasterImage{16, 2, QByteArray(3, 0)};
         },
         rasterMessage},
        {"bytes that wrap a 32-bit product",
         [] {
             // 65536 bytes a row × 65536 rows is 2^32, which wraps to 0 in 32 bits and would then
             // match the empty buffer. The product has to be computed in a wider type.
             RasterImage{8 * 65536, 65536, QByteArray()};
         },
         rasterMessage},
        {"4 bytes for 16 x 2",
         [] {
             RasterImage{16, 2, QByteArray(4, 0)};
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.message) {
            EXPECT_NO_THROW(c.make());
            continue;
        }
        try {
            c.make();
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& e) {
            EXPECT_STREQ(e.what(), *c.message);
            EXPECT_EQ(e.name(), c.name);
            EXPECT_EQ(e.value(), c.value);
        }
    }
    // The length is passed explicitly because the first byte is NUL, where a plain C string would
    // end.
    EXPECT_EQ(EncodedDocument(std::vector<int>{0, 255}).bytes(), QByteArray("\x00\xFF", 2));
}

TEST(HardwareTypes, TextForms)
{
    // what() points into a temporary exception, so it is copied into a std::string before that
    // object is destroyed. Without a message the colon and the text after it are left out.
    const std::vector<std::pair<std::string, std::string>> cases{
        {HardwareException(HardwareFailure::unsupported, "No printer is set up").what(),
         "HardwareException(unsupported: No printer is set up)"},
        {HardwareException(HardwareFailure::paperOut).what(), "HardwareException(paperOut)"},
        {toString(HardwareFailure::permissionDenied), "HardwareFailure.permissionDenied"},
        {toString(LineAlign::center), "LineAlign.center"},
        {toString(PaperWidth::mm58), "PaperWidth.mm58"},
        {toString(PrinterStatus::paperOut), "PrinterStatus.paperOut"},
        {toString(InputCapability::camera), "InputCapability.camera"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(HardwareTypes, PaperWidthsInOrder)
{
    // Both sizes work out at 12 dots a character: 384 / 32 and 576 / 48. A change to one figure
    // has to keep that ratio, or text and raster output would no longer agree on the width.
    EXPECT_EQ(PaperWidth::mm58.index(), 0);
    EXPECT_EQ(PaperWidth::mm58.charsPerLine(), 32);
    EXPECT_EQ(PaperWidth::mm58.dots(), 384);
    EXPECT_EQ(PaperWidth::mm80.index(), 1);
    EXPECT_EQ(PaperWidth::mm80.charsPerLine(), 48);
    EXPECT_EQ(PaperWidth::mm80.dots(), 576);
    EXPECT_EQ(PaperWidth::mm80.name(), "mm80");
    EXPECT_EQ(static_cast<int>(LineAlign::end), 2); // the printer's "right" argument
}

TEST(HardwareTypes, ScanRefusesBlankCode)
{
    EXPECT_EQ(BarcodeScan("4006381333931").code(), "4006381333931");
    // Whitespace alone counts as blank, not only the empty string.
    for (const char* blank : {"", " \t\n"}) {
        try {
            // The braces are needed: with parentheses this line would declare a function and
            // construct nothing.
            BarcodeScan scan{QString(blank)};
            ADD_FAILURE() << "accepted " << blank;
        } catch (const ArgumentError& e) {
            EXPECT_STREQ(e.what(), "A scan needs a code");
            EXPECT_EQ(e.name(), "code");
            // The error carries the code as it was given, with its whitespace untrimmed.
            EXPECT_EQ(e.value(), blank);
        }
    }
}

} // namespace
} // namespace pos::test
