// The one way the application prints: encodes a receipt for the configured paper, sends it to
// the configured printer, kicks the drawer on the same connection when asked, and closes the
// printer again.
#pragma once

#include "pos_app/hardware/hardware_settings.h"
#include "pos_hardware/cash_drawer.h"
#include "pos_hardware/encoded_document.h"
#include "pos_hardware/hardware_exception.h"
#include "pos_hardware/raster_image.h"
#include "pos_hardware/receipt_document.h"
#include "pos_hardware/receipt_printer.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace pos::app {

// Makes a new printer object for the settings on every call; nothing when no printer is set.
using PrinterFactory =
    std::function<std::unique_ptr<hw::ReceiptPrinter>(const HardwareSettings& settings)>;
using Rasterizer = std::function<hw::RasterImage(const hw::ReceiptDocument&, hw::PaperWidth)>;

// A printed document. The drawer kick that follows it can still fail; that failure is kept here
// rather than thrown, so nobody takes the receipt for unprinted and prints it again.
struct PrintResult {
    std::optional<hw::HardwareException> drawerFailure;
};

// Immutable: new settings make a new service. Every call makes its own printer object and
// closes it before returning; calls may outlive the service.
class PrintService {
public:
    PrintService(HardwareSettings settings, PrinterFactory printerFor, Rasterizer rasterize);

    const HardwareSettings& settings() const { return m_settings; }

    // Text when the printer's own font shows it faithfully, else a raster picture.
    QCoro::Task<hw::EncodedDocument> encode(hw::ReceiptDocument document) const;
    // Unsupported "No printer is set up" without a printer, before anything is encoded. With
    // kickDrawer and a drawer in the settings, the drawer kick follows on the same connection.
    QCoro::Task<PrintResult> print(hw::ReceiptDocument document, bool kickDrawer = false) const;
    // Opens the drawer when one is set up on a printer, at once, beside a document still
    // printing; otherwise touches nothing.
    QCoro::Task<> openDrawerForCash() const;

private:
    HardwareSettings m_settings;
    PrinterFactory m_printerFor;
    Rasterizer m_rasterize;
};

// Opens the drawer through the printer it hangs on, printing nothing.
class PrinterCashDrawer : public hw::CashDrawer {
public:
    explicit PrinterCashDrawer(std::unique_ptr<hw::ReceiptPrinter> printer)
        : m_printer(std::move(printer))
    {
    }
    // Unsupported (no message) without a printer.
    QCoro::Task<> open() override;

private:
    std::unique_ptr<hw::ReceiptPrinter> m_printer;
};

} // namespace pos::app
