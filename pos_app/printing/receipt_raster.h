// Draws a receipt as the 1-bit picture of the printer's raster mode, for text the printer's own
// font cannot show (right-to-left languages, scripts outside its code page).
#pragma once

#include "pos_hardware/raster_image.h"
#include "pos_hardware/receipt_document.h"
#include "pos_hardware/receipt_length.h"

#include <QString>

#include <vector>

class QImage;

namespace pos::app {

// The bound text mode keeps too: no picture is drawn longer than 3 m of paper.
using hw::longestReceiptDots;
using hw::ReceiptTooLong;

// Exactly as wide as the paper's dot row, one pixel per dot, at least one row high; throws
// ReceiptTooLong as soon as the layout passes the longest paper, before anything is painted.
// Runs on the UI thread (Qt's painter and text engine); needs a QGuiApplication.
hw::RasterImage rasterizeReceipt(const hw::ReceiptDocument& document, hw::PaperWidth paper);

// Every line the picture would show, read left to right: the line's characters in the order
// they are drawn, directional formatting characters left out. For checks of how mixed
// directions come out, without reading pixels.
std::vector<QString> receiptVisualLines(const hw::ReceiptDocument& document, hw::PaperWidth paper);

// A dot is black where the pixel's luma (299 R + 587 G + 114 B, in thousandths) is below 140;
// alpha is ignored. The width must be a multiple of 8.
hw::RasterImage toRasterImage(const QImage& image);

} // namespace pos::app
