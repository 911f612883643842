// The camera as a barcode scanner: every code seen in the live image goes into the program's
// barcode source, like a keyboard scan, so the page underneath receives it.
#pragma once

#include "pos_app/state/providers.h"

#include <QImage>
#include <QWidget>

class QCamera;
class QMediaCaptureSession;
class QStackedLayout;
class QVideoFrame;

namespace pos::app {

class AppBarcodeSource;
class FrameDecoder;
class ThemedText;

class CameraScanScreen : public QWidget {
    Q_OBJECT
public:
    // Starts the system's default camera; without one, the page says the camera is unavailable.
    explicit CameraScanScreen(Providers& providers, QWidget* parent = nullptr);
    // Releases the camera.
    ~CameraScanScreen() override;

    // The frame path: a frame of the camera, read on the worker unless one is being read.
    // False when it was dropped.
    bool offerFrame(const QImage& frame);
    FrameDecoder& decoder() const { return *m_decoder; }
    bool cameraRunning() const;

private:
    void startCamera();
    void takeFrame(const QVideoFrame& frame);
    void takeCodes(const QStringList& codes);
    void showUnavailable();
    void leave();

    std::shared_ptr<AppBarcodeSource> m_source;
    FrameDecoder* m_decoder;
    QStackedLayout* m_body;
    ThemedText* m_message;
    ThemedText* m_line;
    QString m_lastCode;
    QCamera* m_camera = nullptr;
    QMediaCaptureSession* m_session = nullptr;
};

} // namespace pos::app
