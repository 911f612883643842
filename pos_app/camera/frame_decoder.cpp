// Barcodes in camera frames through the ZXing reader.
#include "pos_app/camera/frame_decoder.h"

#include <QtConcurrent/QtConcurrentRun>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace pos::app {

QStringList readBarcodes(const QImage& image)
{
    if (image.isNull())
        return {};
    // Every format the reader knows, on the grey image: colour adds nothing to a barcode.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, static_cast<int>(grey.bytesPerLine()));
    QStringList codes;
    // One symbol per frame: the reader's merging of several linear results aborts on an internal
    // assertion in the packaged library, and a till scans one code at a time anyway.
    const auto hints = ZXing::DecodeHints().setMaxNumberOfSymbols(1);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const QString text = QString::fromStdString(result.text());
        if (!text.isEmpty())
            codes.append(text);
    }
    return codes;
}

FrameDecoder::FrameDecoder(QObject* parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<QStringList>::finished, this, [this] {
        m_busy = false;
        emit decoded(m_watcher.result());
    });
}

FrameDecoder::~FrameDecoder()
{
    // The worker owns its copy of the frame: the page need not wait for it to end.
    m_watcher.disconnect(this);
}

bool FrameDecoder::offer(const QImage& frame)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_watcher.setFuture(QtConcurrent::run([frame] {
        try {
            return readBarcodes(frame);
        } catch (const std::exception&) { // a frame the reader cannot take holds no code
            return QStringList();
        }
    }));
    return true;
}

} // namespace pos::app
