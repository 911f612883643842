// The printer page's rules: the offered connections, the stored settings, the status check and
// the test page.
#include "pos_app/printing/printer_setup.h"

#include "pos_app/platform/bluetooth_plugin.h"
#include "pos_app/printing/print_documents.h"
#include "pos_app/printing/print_service.h"
#include "pos_app/printing/printer_session.h"
#include "pos_hardware/hardware_exception.h"

#include <cstdint>

namespace pos::app {
namespace {

// Holds the rules behind the printer page: which connections to offer, how typed text becomes
// stored settings, and how a printer is tried out. The status check uses a printer object of its
// own through usePrinter, while the test page goes the ordinary way through the print service. A
// port that cannot be used is replaced by the default and not reported.
constexpr std::int64_t defaultPort = 9100;

std::int64_t portOf(const QString& text)
{
    const QString port = text.trimmed();
    // Five digits at most: longer text is out of range whatever it says, and never overflows.
    if (port.isEmpty() || port.size() > 5)
        return defaultPort;
    std::int64_t value = 0;
    for (const QChar c : port) {
        // Compared with ASCII digits because the sum below counts from '0'; a sign, an inner space
        // or an Arabic digit gives the default.
        if (c < u'0' || c > u'9')
            return defaultPort;
        value = value * 10 + (c.unicode() - u'0');
    }
    // Five digits can still be out of range: "70000" adds up to 70000 and becomes 9100, as does
    // "0", while "00080" gives 80.
    return value >= 1 && value <= 65535 ? value : defaultPort;
}

} // namespace

std::vector<PrinterConnection> offeredPrinterConnections(BluetoothPlugin* bluetooth)
{
    std::vector<PrinterConnection> offered{PrinterConnection::none, PrinterConnection::windows,
                                           PrinterConnection::network};
#ifndef Q_OS_WIN
    offered.push_back(PrinterConnection::usb);
    // The pointer is tested first, so no plugin simply means Bluetooth is not offered.
    if (bluetooth && bluetooth->hasAdapter())
        offered.push_back(PrinterConnection::bluetooth);
#else
    (void)bluetooth;
#endif
    return offered;
}

HardwareSettings storedPrinterSettings(const HardwareSettings& working, const QString& host,
                                       const QString& port)
{
    return working.copyWith({.host = host.trimmed().toStdString(), .port = portOf(port)});
}

QCoro::Task<hw::PrinterStatus> printerStatus(std::unique_ptr<hw::ReceiptPrinter> printer)
{
    if (!printer)
        throw hw::HardwareException(hw::HardwareFailure::unsupported,
                                    QStringLiteral("No printer is set up"));
    hw::PrinterStatus status = hw::PrinterStatus::unknown;
    // The job returns nothing, so the status comes out through the captured reference; that holds
    // because this coroutine, which owns the variable, waits for the job to end.
    co_await usePrinter(*printer, [&status](hw::ReceiptPrinter& connected) -> QCoro::Task<> {
        status = co_await connected.status();
    });
    co_return status;
}

QCoro::Task<> printTestPage(const PrintDocuments& documents, const PrintService& service)
{
    const hw::ReceiptDocument page = co_await documents.testPage(service.settings());
    co_await service.print(page, false);
}

} // namespace pos::app
