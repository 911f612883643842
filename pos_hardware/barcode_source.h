// Scanned barcodes, from keyboard-wedge scanners and the camera alike.
#pragma once

#include <QObject>
#include <QString>

namespace pos::hw {

// One scanned code, never blank.
class BarcodeScan {
public:
    // ArgumentError "A scan needs a code" (name "code") when the code is blank.
    explicit BarcodeScan(QString code);

    const QString& code() const { return m_code; }

private:
    QString m_code;
};

// The broadcast of scans: subscribing is connecting to scanned() and a disconnect cancels.
// Each scan reaches, synchronously, the receivers connected when it is emitted; a scan nobody
// listens to is lost.
class BarcodeSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void scanned(const pos::hw::BarcodeScan& scan);
};

} // namespace pos::hw
