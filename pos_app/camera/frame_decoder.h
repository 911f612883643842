// Reading barcodes from camera frames, one frame at a time on a worker thread.
#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QStringList>

namespace pos::app {

// The texts of the barcodes in `image`, in the order they were found; empty texts left out.
QStringList readBarcodes(const QImage& image);

// Camera frames come faster than they can be read: while one is being read, the frames that
// arrive are dropped, so the reading never falls behind the image.
class FrameDecoder : public QObject {
    Q_OBJECT
public:
    explicit FrameDecoder(QObject* parent = nullptr);
    ~FrameDecoder() override;

    bool busy() const { return m_busy; }
    // Starts reading `frame` on the worker; false (and nothing done) while a frame is read.
    bool offer(const QImage& frame);

signals:
    // Back on this object's thread, once per offered frame, codes or none.
    void decoded(const QStringList& codes);

private:
    QFutureWatcher<QStringList> m_watcher;
    bool m_busy = false;
};

} // namespace pos::app
