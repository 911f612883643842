// Turns a receipt into the bytes of an ESC/POS thermal printer: text in the printer's own font
// where code page 858 can show every character, else a raster picture made elsewhere.
#pragma once

#include "pos_hardware/encoded_document.h"
#include "pos_hardware/raster_image.h"
#include "pos_hardware/receipt_document.h"
#include "pos_hardware/receipt_length.h"

#include <QString>
#include <QStringList>

namespace pos::hw {

class EscPosEncoder {
public:
    explicit EscPosEncoder(PaperWidth paper) : m_paper(paper) {}

    PaperWidth paper() const { return m_paper; }

    // Text mode. Never fails on content: what the code page lacks prints as "?". Throws
    // ReceiptTooLong as soon as the lines pass the longest paper, as raster mode does.
    EncodedDocument encode(const ReceiptDocument& document) const;
    // Raster mode, in bands of up to 128 rows. ArgumentError (name "image.width") when the
    // image is wider than the paper.
    EncodedDocument encodeRaster(const RasterImage& image) const;

    // Whether text mode prints the document faithfully: never for right-to-left languages.
    static bool encodesAsText(const ReceiptDocument& document);
    // Pulses drawer pin 2; one shared document.
    static const EncodedDocument& drawerKick();

    // Greedy word wrap counted in UTF-16 units: "\n" starts a paragraph, leading white space
    // is kept as indentation, a word longer than the width is cut. ArgumentError (name "width")
    // for a width below 1.
    static QStringList wrap(const QString& text, int width);
    // The left text wrapped at the full width, the right text flush right on its last line
    // when at least one blank separates them, else on a line of its own. ArgumentError (name
    // "width") for a width below 1.
    static QStringList columns(const QString& left, const QString& right, int width);
    // Whether text mode has a byte for the character: line feed, printable ASCII, the
    // look-alike substitutes and the code-page table.
    static bool printable(char32_t codePoint);

private:
    PaperWidth m_paper;
};

} // namespace pos::hw
