// Builds the camera page, runs the camera and hands its frames to the reader.
#include "pos_app/camera/camera_scan_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/camera/frame_decoder.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QCamera>
#include <QCameraDevice>
#include <QHBoxLayout>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace pos::app {

// Startup order matters here: the message page, the line under the image and the decoder
// connection all exist before the camera starts, because startCamera may call showUnavailable at
// once.
CameraScanScreen::CameraScanScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_source(providers.read(barcodeSourceProvider)),
      m_decoder(new FrameDecoder(this)), m_body(new QStackedLayout),
      m_message(new ThemedText({}, TextRole::bodyLarge)),
      m_line(new ThemedText({}, TextRole::bodyLarge))
{
    setObjectName(QStringLiteral("camera-scan"));
    const AppLocalizations l = AppLocalizations::of(this);

    QPushButton* back = themedButton(QStringLiteral("camera-back"), l.back(), ButtonLook::text);
    // The end chevron is requested for the opposite of the page's direction so that it points
    // back: a left-to-right page asks for the right-to-left icon. The direction is read once,
    // here.
    back->setIcon(
        appIcon(Icon::chevronEnd, IconWeight::regular,
                layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight));
    connect(back, &QPushButton::clicked, this, [this] { leave(); });
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    bar->setSpacing(8);
    bar->addWidget(back);
    bar->addWidget(new ThemedText(l.cameraTitle(), TextRole::titleLarge), 1);

    m_message->setObjectName(QStringLiteral("camera-message"));
    m_message->setMaxLines(0);
    m_message->setAlignment(Qt::AlignHCenter);
    auto* messageBox = new QWidget;
    auto* messageColumn = new QVBoxLayout(messageBox);
    messageColumn->setContentsMargins(32, 32, 32, 32);
    messageColumn->addStretch(1);
    messageColumn->addWidget(m_message);
    messageColumn->addStretch(1);
    // Added first, so it has index 0, which showUnavailable selects by number.
    m_body->addWidget(messageBox);

    m_line->setObjectName(QStringLiteral("camera-last"));
    m_line->setMaxLines(0);
    m_line->setAlignment(Qt::AlignHCenter);
    m_line->setText(l.cameraHint());

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addLayout(bar);
    page->addLayout(m_body, 1);
    auto* under = new QVBoxLayout;
    under->setContentsMargins(24, 16, 24, 24);
    under->addWidget(m_line);
    page->addLayout(under);

    connect(m_decoder, &FrameDecoder::decoded, this, &CameraScanScreen::takeCodes);
    startCamera();
}

CameraScanScreen::~CameraScanScreen()
{
    // Null when no device was found. The camera is a child object, deleted only after this body,
    // so it is stopped while the members are still there.
    if (m_camera)
        m_camera->stop();
}

void CameraScanScreen::startCamera()
{
    // Linux asks no permission for the camera: no camera, or one that fails, is unavailable.
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        showUnavailable();
        return;
    }
    m_camera = new QCamera(device, this);
    m_session = new QMediaCaptureSession(this);
    m_session->setCamera(m_camera);
    auto* video = new QVideoWidget;
    // Fills the area by cropping the edges of the image. The decoder gets the whole frame, so a
    // code just outside the visible part can still be read.
    video->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    m_session->setVideoOutput(video);
    m_body->addWidget(video);
    m_body->setCurrentWidget(video);
    connect(video->videoSink(), &QVideoSink::videoFrameChanged, this, &CameraScanScreen::takeFrame);
    // Connected before start(), so an error raised while starting also leads to the message.
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error) {
        if (error != QCamera::NoError)
            showUnavailable();
    });
    m_camera->start();
}

bool CameraScanScreen::cameraRunning() const
{
    // The pointer stays set after showUnavailable has stopped the camera, so it alone does not
    // mean that frames are coming.
    return m_camera && m_camera->isActive();
}

void CameraScanScreen::takeFrame(const QVideoFrame& frame)
{
    // Turning a frame into an image costs: only the frames that will be read are turned.
    if (!m_decoder->busy() && frame.isValid())
        offerFrame(frame.toImage());
}

bool CameraScanScreen::offerFrame(const QImage& frame)
{
    // The decoder makes its own busy check, so a caller that does not come through takeFrame has
    // its frame dropped too, not queued.
    return m_decoder->offer(frame);
}

void CameraScanScreen::takeCodes(const QStringList& codes)
{
    for (const QString& code : codes) {
        m_source->addFromCamera(code);
        // Only the label skips repeats; the source gets every reading. Frames read as A, A, B make
        // three addFromCamera calls but set the line twice. An empty result changes nothing, so A,
        // none, A sets it once.
        if (code != m_lastCode) {
            m_lastCode = code;
            m_line->setText(AppLocalizations::of(this).cameraLast(code));
        }
    }
}

void CameraScanScreen::showUnavailable()
{
    // There is no camera yet when startCamera found no device; after a camera error there is one
    // to stop.
    if (m_camera)
        m_camera->stop();
    m_message->setText(AppLocalizations::of(this).cameraUnavailable());
    m_body->setCurrentIndex(0);
}

void CameraScanScreen::leave()
{
    // Pops only when this page is on top of its stack; in any other case the enclosing window is
    // closed.
    if (PageStack* stack = PageStack::of(this); stack && stack->top() == this)
        stack->pop();
    else
        window()->close();
}

} // namespace pos::app
