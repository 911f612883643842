// A receipt printer on a USB port, reached through the method channel whose native side lists the
// printers and writes bytes to them.
#pragma once

#include "pos_app/platform/method_channel.h"
#include "pos_hardware/receipt_printer.h"

#include <QString>

#include <memory>
#include <vector>

namespace pos::app {

struct UsbDeviceInfo {
    QString name;
    QString id;

    friend bool operator==(const UsbDeviceInfo&, const UsbDeviceInfo&) = default;
};

// The channel never reports the paper state, so a connected printer is unknown, never ready.
class UsbPrinter : public hw::ReceiptPrinter {
public:
    static constexpr auto channelName = "vantaro/usb_printer";

    UsbPrinter(QString deviceId, std::shared_ptr<MethodChannels> channels);

    // The channel's printers in its order; no answer is an empty list. The channel's own failure
    // (no handler, an error reply) reaches the caller unchanged.
    static QCoro::Task<std::vector<UsbDeviceInfo>> devices(MethodChannels& channels);

    const QString& deviceId() const { return m_deviceId; }

    QCoro::Task<> connect() override;
    QCoro::Task<hw::PrinterStatus> status() override;
    QCoro::Task<> printDocument(hw::EncodedDocument document) override;
    // Counts as disconnected even when the channel's "disconnect" fails.
    QCoro::Task<> disconnect() override;

private:
    // The one place that calls the channel for this printer and turns its failures into
    // HardwareExceptions; a failed "write" leaves the printer disconnected.
    QCoro::Task<> call(QString method, ChannelValue argument);

    QString m_deviceId;
    std::shared_ptr<MethodChannels> m_channels;
    bool m_connected = false;
};

} // namespace pos::app
