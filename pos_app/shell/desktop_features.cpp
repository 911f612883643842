// Touch mode, F11 and the customer display feed around the routed application.
#include "pos_app/shell/desktop_features.h"

#include "pos_app/shell/full_screen_window_bar.h"
#include "pos_app/shell/on_screen_keyboard.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/task_queue.h"
#include "pos_core/customer_display_cart.h"
#include "pos_core/rule_violation.h"
#include "pos_hardware/hardware_exception.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace pos::app {

namespace {

// Runs a task nobody waits for; a failure nobody expected is logged, never lost silently.
void detach(QCoro::Task<> task)
{
    startDetached(std::move(task),
                  [](const std::string& what) { qWarning() << "desktop:" << what.c_str(); });
}

// The window calls of touch mode: a runner that does not answer (or refuses) changes nothing
// else, so its failures are dropped.
QCoro::Task<> ignoringChannelFailures(QCoro::Task<> call)
{
    try {
        co_await std::move(call);
    } catch (const MethodChannelException&) {
    }
}

QCoro::Task<> setFullScreen(DesktopWindow window, bool fullScreen)
{
    co_await window.setFullScreen(fullScreen);
}

} // namespace

// The customer display feed. Display calls run one at a time in the order of the cart changes;
// of the changes that arrive while a call runs only the newest is sent afterwards. Shared with
// the queued calls, which may outlive the features.
struct DesktopFeatures::Feed {
    struct Update {
        std::shared_ptr<hw::CustomerDisplay> display;
        std::optional<core::CustomerDisplayCart> cart; // none: the idle state
    };

    TaskQueue chain;
    std::optional<Update> pending;
    std::shared_ptr<hw::CustomerDisplay> display; // as last seen, to hide it when turned off

    static QCoro::Task<> sendPending(std::shared_ptr<Feed> feed)
    {
        const auto turn = co_await feed->chain.turn();
        const auto update = std::exchange(feed->pending, std::nullopt);
        if (!update)
            co_return;
        try {
            if (update->cart)
                co_await update->display->showCart(*update->cart);
            else
                co_await update->display->showIdle();
        } catch (const hw::HardwareException&) { // this update only; later ones still go
        }
    }

    // Queued behind the updates still to be sent, so a show that is under way never brings the
    // window back after it was hidden.
    static QCoro::Task<> hide(std::shared_ptr<Feed> feed,
                              std::shared_ptr<hw::CustomerDisplay> display)
    {
        const auto turn = co_await feed->chain.turn();
        try {
            co_await display->hide();
        } catch (const hw::HardwareException&) {
        }
    }
};

DesktopFeatures::DesktopFeatures(QWidget* child, Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_child(child), m_column(new QVBoxLayout(this)),
      m_feed(std::make_shared<Feed>())
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(child, 1);

    m_settings = m_providers.listen(hardwareSettingsProvider, [this] { followSettings(); });
    followSettings();
    m_cart = m_providers.listen(cartProvider, [this] { sendCart(m_providers.read(cartProvider)); });
    m_display = m_providers.listen(customerDisplayProvider, [this] { followDisplay(); });
    followDisplay();
    // Every key event of the application passes here first, wherever the focus is.
    qApp->installEventFilter(this);
}

DesktopFeatures::~DesktopFeatures()
{
    qApp->removeEventFilter(this);
}

bool DesktopFeatures::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F11 || key->isAutoRepeat())
        return false;
    switchTouchMode();
    return true;
}

void DesktopFeatures::switchTouchMode()
{
    const HardwareSettings* settings = m_providers.read(hardwareSettingsProvider).dataOrNull();
    if (!settings)
        return;
    detach(
        m_providers.notifier(hardwareSettingsProvider).update({.touchMode = !settings->touchMode}));
}

void DesktopFeatures::followSettings()
{
    const HardwareSettings* settings = m_providers.read(hardwareSettingsProvider).dataOrNull();
    const std::optional<bool> touchMode =
        settings ? std::optional(settings->touchMode) : std::nullopt;
    applyLayout(touchMode.value_or(false));
    if (touchMode == m_touchMode)
        return;
    m_touchMode = touchMode;
    if (touchMode)
        detach(ignoringChannelFailures(
            setFullScreen(m_providers.read(desktopWindowProvider), *touchMode)));
}

void DesktopFeatures::applyLayout(bool touchMode)
{
    if (touchMode == m_layoutTouch)
        return;
    m_layoutTouch = touchMode;
    if (!touchMode) {
        delete m_bar;
        delete m_keyboard;
        return;
    }
    const DesktopWindow window = m_providers.read(desktopWindowProvider);
    m_bar = new FullScreenWindowBar(
        {.minimize = [window] { detach(ignoringChannelFailures(window.minimize())); },
         .exitFullScreen = [this] { switchTouchMode(); },
         .close = [window] { detach(ignoringChannelFailures(window.close())); }},
        this);
    m_column->insertWidget(0, m_bar);
    m_keyboard = new OnScreenKeyboard(this);
    m_column->addWidget(m_keyboard);
}

void DesktopFeatures::followDisplay()
{
    auto display = m_providers.read(customerDisplayProvider);
    if (!display && m_feed->display)
        detach(Feed::hide(m_feed, m_feed->display));
    m_feed->display = std::move(display);
    sendCart(m_providers.read(cartProvider));
}

void DesktopFeatures::sendCart(const core::Cart& cart)
{
    auto display = m_providers.read(customerDisplayProvider);
    if (!display)
        return;
    std::optional<core::CustomerDisplayCart> shown;
    try {
        shown = core::customerDisplayCart(cart);
    } catch (const core::RuleViolation&) {
        // A cart that cannot be priced shows no total at all rather than the last one.
    }
    const bool queued = m_feed->pending.has_value();
    m_feed->pending = Feed::Update{std::move(display), std::move(shown)};
    if (!queued)
        detach(Feed::sendPending(m_feed));
}

} // namespace pos::app
