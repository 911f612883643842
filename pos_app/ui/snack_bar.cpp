// Shows, places and hides the snack bar.
#include "pos_app/ui/snack_bar.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace pos::app {

namespace {

// Shows one message at a time at the bottom of a host window and queues the others. showMessage
// either presents at once or appends to the queue; the timer and the action button both end in
// dismiss, which presents the next message or hides the bar. Each presentation, each resize of the
// host and each keepClearOf call on a showing bar computes the position anew.
constexpr int margin = 16;
constexpr int clearance = 8; // between the message and what it rises above
constexpr int snackMaxWidth = 560;
constexpr int shownMs = 4000;

} // namespace

SnackBar::SnackBar(QWidget* host)
    : QFrame(host), m_text(new QLabel), m_action(new QPushButton), m_hide(new QTimer(this))
{
    setObjectName(QStringLiteral("snack-bar"));
    setProperty("variant", QStringLiteral("snack-bar"));
    m_text->setObjectName(QStringLiteral("snack-bar-text"));
    m_text->setTextFormat(Qt::PlainText); // messages may carry names from the catalogue
    m_text->setWordWrap(true);
    m_action->setObjectName(QStringLiteral("snack-bar-action"));
    m_action->setProperty("variant", QStringLiteral("text"));
    m_action->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 8, 10);
    row->addWidget(m_text, 1);
    row->addWidget(m_action);
    connect(m_action, &QPushButton::clicked, this, [this] {
        // Taken out first, because dismiss clears m_onAction and may put the next message's action
        // there. Running it last lets the action show a message of its own.
        auto action = std::move(m_onAction);
        dismiss();
        if (action)
            action();
    });
    m_hide->setSingleShot(true);
    connect(m_hide, &QTimer::timeout, this, &SnackBar::dismiss);
    host->installEventFilter(this);
    hide();
}

SnackBar* SnackBar::of(QWidget* widget)
{
    QWidget* window = widget->window();
    // Direct children only, so the bar of a dialog parented to this window is not mistaken for the
    // window's own.
    if (auto* found = window->findChild<SnackBar*>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new SnackBar(window);
}

void SnackBar::showMessage(const QString& message, const QString& actionLabel,
                           std::function<void()> action)
{
    Message next{message, actionLabel, std::move(action)};
    // Repeating the text on show replaces its action and restarts its time instead of queueing it.
    if (isHidden() || m_text->text() == message) {
        present(std::move(next));
        return;
    }
    const auto same = [&](const Message& waiting) { return waiting.text == message; };
    // A text already waiting keeps its first label and action; the repeat is dropped.
    if (std::ranges::none_of(m_waiting, same))
        m_waiting.push_back(std::move(next));
}

void SnackBar::present(Message message)
{
    m_text->setText(message.text);
    m_onAction = std::move(message.action);
    m_action->setText(message.actionLabel);
    m_action->setVisible(!message.actionLabel.isEmpty());
    place();
    show();
    raise();
    m_hide->start(shownMs);
}

void SnackBar::dismiss()
{
    m_hide->stop();
    m_onAction = {};
    if (!m_waiting.empty()) {
        Message next = std::move(m_waiting.front());
        m_waiting.pop_front();
        present(std::move(next));
        return;
    }
    m_text->clear();
    hide();
}

QString SnackBar::message() const
{
    return isHidden() ? QString() : m_text->text();
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden())
        place();
    return QFrame::eventFilter(watched, event);
}

void SnackBar::keepClearOf(QWidget* widget)
{
    m_clearOf = widget;
    if (isHidden())
        return;
    place();
    // A line just added or scrolled to takes its place in the next turns of the event loop.
    QTimer::singleShot(0, this, [this] {
        if (!isHidden())
            place();
    });
}

QList<QRect> SnackBar::keptClear() const
{
    const QWidget* host = parentWidget();
    QList<QRect> kept;
    const auto keep = [&](const QWidget* widget) {
        // The bar's own action button is also a descendant of the host; without the second test
        // the bar would try to rise above itself.
        if (widget->isVisibleTo(host) && !isAncestorOf(widget))
            kept << QRect(widget->mapTo(host, QPoint()), widget->size()).intersected(host->rect());
    };
    // In a dialog's own window a message would otherwise lie over its action row.
    if (qobject_cast<const QDialog*>(host))
        for (const QAbstractButton* button : host->findChildren<const QAbstractButton*>())
            keep(button);
    if (m_clearOf && host->isAncestorOf(m_clearOf))
        keep(m_clearOf);
    return kept;
}

void SnackBar::place()
{
    const QWidget* host = parentWidget();
    // A host 400 wide gives 368, one 1000 wide gives the full 560.
    const int width = std::min(snackMaxWidth, host->width() - 2 * margin);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    const int x = (host->width() - width) / 2;
    int y = host->height() - height - margin;
    // Up above whatever it would cover, until it covers nothing or reaches the top.
    const QList<QRect> kept = keptClear();
    // Each move may bring the bar over a rectangle already passed, so the list is gone through
    // again until a pass moves nothing. A move always goes up, so the loop ends.
    for (bool moved = true; moved && y > 0;) {
        moved = false;
        for (const QRect& clear : kept)
            if (!clear.isEmpty() && QRect(x, y, width, height).intersects(clear)) {
                // With a height of 40 and a button whose top is at 550, y becomes 550 - 8 - 40 =
                // 502.
                y = clear.top() - clearance - height;
                moved = true;
            }
    }
    // A move can end above the host's top edge; there the bar stays at 0, even if it then covers
    // something.
    setGeometry(x, std::max(0, y), width, height);
}

} // namespace pos::app
