// Draws a receipt as the 1-bit picture of the printer's raster mode, for text the printer's own
// font cannot show (right-to-left languages, scripts outside its code page).
#pragma once

#include "pos_hardware/raster_image.h"
#include "pos_hardware/receipt_document.h"

class QImage;

namespace pos::app {

// Exactly as wide as the paper's dot row, one pixel per dot, at least one row high. Runs on the
// UI thread (Qt's painter and text engine); needs a QGuiApplication.
hw::RasterImage rasterizeReceipt(const hw::ReceiptDocument& document, hw::PaperWidth paper);

// A dot is black where the pixel's luma (299 R + 587 G + 114 B, in thousandths) is below 140;
// alpha is ignored. The width must be a multiple of 8.
hw::RasterImage toRasterImage(const QImage& image);

} // namespace pos::app
