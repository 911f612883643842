// Printing a receipt must not stall the till: the text encoding and the raster picture of a
// long receipt, with the picture's first call (fonts loading) timed on its own, and a whole
// print to a receipt printer on loopback, directly and through a CUPS queue.
#include "pos_app/printing/receipt_raster.h"

#include "pos_app/platform/linux/cups_print_spooler.h"
#include "pos_app/platform/network_printer.h"
#include "pos_app/platform/windows_printer.h"
#include "pos_app/printing/print_service.h"
#include "pos_hardware/escpos_encoder.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/await_task.h"
#include "tests/support/cups_queue.h"
#include "tests/support/fake_receipt_printer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

namespace {

using namespace pos::hw;

struct Wording {
    const char* language;
    QString store;
    QString item;
    QString total;
    QString thanks;
};

// 50 lines: a large title, an address, 40 items, totals and a footer.
ReceiptDocument fiftyLineReceipt(const Wording& words)
{
    ReceiptDocument document{{}, words.language};
    auto& e = document.elements;
    e.push_back(ReceiptText{words.store, LineAlign::center, true, true});
    e.push_back(ReceiptText{"R1-000042  2026-12-17 14:05", LineAlign::center});
    e.push_back(receiptRule);
    for (int i = 0; i < 40; ++i)
        e.push_back(ReceiptColumns{words.item + " " + QString::number(100 + i * 25) + " × " +
                                       QString::number(i % 3 + 1),
                                   QString::number(125 + i * 37) + ".50"});
    e.push_back(receiptRule);
    e.push_back(ReceiptColumns{words.total, "12,345.00", true});
    e.push_back(ReceiptColumns{words.total, "12,400.00"});
    e.push_back(ReceiptFeed{});
    e.push_back(ReceiptText{words.thanks, LineAlign::center});
    e.push_back(ReceiptText{"www.example.com", LineAlign::center});
    e.push_back(ReceiptFeed{});
    return document;
}

const Wording english{"en", "Pharmacie Étoile", "Paracetamol mg", "Total", "Thank you!"};
const Wording arabic{"ar", "صيدلية النجمة", "باراسيتامول ملغ", "الإجمالي", "شكراً لزيارتكم"};

void encodeFiftyLineText(benchmark::State& state)
{
    const ReceiptDocument document = fiftyLineReceipt(english);
    const EscPosEncoder encoder(PaperWidth::mm80);
    for (auto _ : state)
        benchmark::DoNotOptimize(encoder.encode(document));
}
BENCHMARK(encodeFiftyLineText)->Unit(benchmark::kMicrosecond);

void rasterizeFiftyLineArabic(benchmark::State& state)
{
    const ReceiptDocument document = fiftyLineReceipt(arabic);
    for (auto _ : state)
        benchmark::DoNotOptimize(pos::app::rasterizeReceipt(document, PaperWidth::mm80));
}
BENCHMARK(rasterizeFiftyLineArabic)->Unit(benchmark::kMillisecond);

void encodeRasterOfFiftyLineArabic(benchmark::State& state)
{
    const RasterImage image =
        pos::app::rasterizeReceipt(fiftyLineReceipt(arabic), PaperWidth::mm80);
    const EscPosEncoder encoder(PaperWidth::mm80);
    for (auto _ : state)
        benchmark::DoNotOptimize(encoder.encodeRaster(image));
    state.counters["rows"] = image.height();
}
BENCHMARK(encodeRasterOfFiftyLineArabic)->Unit(benchmark::kMicrosecond);

// From the call until the printer has the document's last byte and the connection is closed.
void timePrints(benchmark::State& state, const pos::app::PrintService& service,
                const ReceiptDocument& document, const pos::test::FakeReceiptPrinter& printer,
                qsizetype bytes)
{
    for (auto _ : state) {
        const std::size_t before = printer.connections().size();
        pos::test::awaitTask(service.print(document));
        pos::test::processEventsUntil(
            [&] { return printer.connections().size() == before + 1 && printer.openNow() == 0; });
        if (printer.connections().back().received.size() != bytes)
            state.SkipWithError("the printer did not get the whole document");
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

pos::app::PrintService serviceFor(pos::app::PrinterConnection connection,
                                  pos::app::PrinterFactory printers)
{
    pos::app::HardwareSettings settings;
    settings.connection = connection;
    return pos::app::PrintService(settings, std::move(printers), pos::app::rasterizeReceipt);
}

void printFiftyLineToLoopback(benchmark::State& state, const Wording& words)
{
    pos::test::FakeReceiptPrinter printer;
    // The process's own timers, not owned here.
    const std::shared_ptr<pos::app::Timers> timers(std::shared_ptr<pos::app::Timers>(),
                                                   &pos::app::systemTimers());
    const pos::app::PrintService service =
        serviceFor(pos::app::PrinterConnection::network, [&](const pos::app::HardwareSettings&) {
            return std::make_unique<pos::app::NetworkPrinter>(
                printer.host(), printer.port(), std::chrono::seconds(4),
                std::chrono::milliseconds(1500), timers);
        });
    const ReceiptDocument document = fiftyLineReceipt(words);
    // The status request comes before the document.
    const qsizetype bytes = 3 + pos::test::awaitTask(service.encode(document)).bytes().size();
    timePrints(state, service, document, printer, bytes);
}
BENCHMARK_CAPTURE(printFiftyLineToLoopback, english, english)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(printFiftyLineToLoopback, arabic, arabic)->Unit(benchmark::kMillisecond);

// The same through a raw CUPS queue in front of the loopback printer: the server takes the job
// and starts a backend for it, which connects and sends the document.
void printFiftyLineThroughCupsQueue(benchmark::State& state)
{
    if (const auto why = pos::test::CupsQueue::unavailable()) {
        state.SkipWithError(why->toStdString().c_str());
        return;
    }
    pos::test::FakeReceiptPrinter printer;
    const pos::test::CupsQueue queue(printer.port());
    const auto spooler = std::make_shared<pos::app::CupsPrintSpooler>();
    const pos::app::PrintService service =
        serviceFor(pos::app::PrinterConnection::windows, [&](const pos::app::HardwareSettings&) {
            return std::make_unique<pos::app::WindowsPrinter>(queue.name(), spooler);
        });
    const ReceiptDocument document = fiftyLineReceipt(english);
    timePrints(state, service, document, printer,
               pos::test::awaitTask(service.encode(document)).bytes().size());
}
BENCHMARK(printFiftyLineThroughCupsQueue)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // The first picture of the process loads and shapes with fresh fonts: timed once, here.
    QElapsedTimer cold;
    cold.start();
    const RasterImage first =
        pos::app::rasterizeReceipt(fiftyLineReceipt(arabic), PaperWidth::mm80);
    std::printf("rasterizeReceipt, first call of the process (50-line Arabic, 80 mm, %d rows): "
                "%.1f ms\n",
                first.height(), cold.nsecsElapsed() / 1e6);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
