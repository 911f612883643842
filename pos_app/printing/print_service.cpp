// Printing a receipt and kicking the drawer, each as one use of a fresh printer object.
#include "pos_app/printing/print_service.h"

#include "pos_app/printing/printer_queue.h"
#include "pos_app/printing/printer_session.h"
#include "pos_hardware/escpos_encoder.h"

#include <utility>

namespace pos::app {
namespace {

using hw::EncodedDocument;
using hw::EscPosEncoder;
using hw::HardwareException;
using hw::HardwareFailure;

EncodedDocument encodeFor(const hw::ReceiptDocument& document, hw::PaperWidth paper,
                          const Rasterizer& rasterize)
{
    const EscPosEncoder encoder(paper);
    if (EscPosEncoder::encodesAsText(document))
        return encoder.encode(document);
    return encoder.encodeRaster(rasterize(document, paper));
}

QCoro::Task<> sendDrawerKick(hw::ReceiptPrinter& printer)
{
    co_await printer.printDocument(EscPosEncoder::drawerKick());
}

// The parts of a call that outlive the service: the call owns copies.
QCoro::Task<PrintResult> printOn(std::unique_ptr<hw::ReceiptPrinter> printer,
                                 EncodedDocument encoded, bool kick)
{
    PrintResult result;
    co_await usePrinter(*printer, [&](hw::ReceiptPrinter& connected) -> QCoro::Task<> {
        co_await connected.printDocument(encoded);
        if (!kick)
            co_return;
        try {
            co_await sendDrawerKick(connected);
        } catch (const HardwareException& failure) {
            result.drawerFailure = failure;
        }
    });
    co_return result;
}

} // namespace

PrintService::PrintService(HardwareSettings settings, PrinterFactory printerFor,
                           Rasterizer rasterize)
    : m_settings(std::move(settings)), m_printerFor(std::move(printerFor)),
      m_rasterize(std::move(rasterize))
{
}

QCoro::Task<EncodedDocument> PrintService::encode(hw::ReceiptDocument document) const
{
    co_return encodeFor(document, m_settings.paper, m_rasterize);
}

// The service is read only before the first suspension: a call may outlive its service, which a
// save of the settings replaces.
QCoro::Task<PrintResult> PrintService::print(hw::ReceiptDocument document, bool kickDrawer) const
{
    std::unique_ptr<hw::ReceiptPrinter> printer;
    if (m_settings.connection != PrinterConnection::none)
        printer = m_printerFor(m_settings);
    if (!printer)
        throw HardwareException(HardwareFailure::unsupported,
                                QStringLiteral("No printer is set up"));
    // Encoded before any connection is opened: a failure here leaves the printer untouched.
    EncodedDocument encoded = encodeFor(document, m_settings.paper, m_rasterize);
    const bool kick = kickDrawer && m_settings.drawer;
    co_return co_await printOn(std::move(printer), std::move(encoded), kick);
}

QCoro::Task<> PrintService::openDrawerForCash() const
{
    if (!m_settings.drawer || m_settings.connection == PrinterConnection::none)
        co_return;
    PrinterCashDrawer drawer(m_printerFor(m_settings));
    co_await drawer.open();
}

QCoro::Task<> PrinterCashDrawer::open()
{
    if (!m_printer)
        throw HardwareException(HardwareFailure::unsupported);
    // On a connection of its own beside any document still printing.
    co_await usePrinter(*m_printer, sendDrawerKick, drawerKickQueue());
}

} // namespace pos::app
