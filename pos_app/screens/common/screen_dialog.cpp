// The screens' dialog frame and its busy state.
#include "pos_app/screens/common/screen_dialog.h"

#include "pos_app/screens/common/click_through_guard.h"
#include "pos_app/screens/common/dialog_barrier.h"
#include "pos_app/screens/common/dialog_placement.h"
#include "pos_app/screens/common/window_layout.h"
#include "pos_app/ui/first_field.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/wheel_when_focused.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace pos::app {

void DialogClosed::await_suspend(std::coroutine_handle<> awaiter)
{
    // Resumed from the event loop, so the dialog has finished closing before its opener goes on.
    auto resumed = std::make_shared<bool>(false);
    auto resume = [awaiter, resumed] {
        if (std::exchange(*resumed, true))
            return;
        QMetaObject::invokeMethod(
            qApp, [awaiter] { awaiter.resume(); }, Qt::QueuedConnection);
    };
    QObject::connect(m_dialog, &QDialog::finished, m_dialog, resume);
    QObject::connect(m_dialog, &QObject::destroyed, qApp, resume);
}

// The dialog's content, as tall as it needs up to the room left between the title and the
// actions, where it starts to scroll.
class DialogScroll : public QScrollArea {
public:
    DialogScroll()
    {
        setFrameShape(QFrame::NoFrame);
        // The content keeps its own height (see followContent): short of room it scrolls
        // instead of being squeezed.
        setWidgetResizable(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The content's fields and buttons take the focus, never the area around them.
        setFocusPolicy(Qt::NoFocus);
        // See-through: the dialog's surface shows behind its content.
        viewport()->setAutoFillBackground(false);
        takeWheelOnlyWhenFocusedInScrollAreas();
    }

    void setMaxContentHeight(int height)
    {
        if (height == m_maxHeight)
            return;
        m_maxHeight = height;
        updateGeometry();
    }

    // The content at its width and the height it asks for.
    void followContent()
    {
        QWidget* inner = widget();
        const QSize wanted(inner->minimumWidth(), contentHeight());
        if (inner->size() != wanted)
            inner->resize(wanted);
    }

    QSize sizeHint() const override
    {
        const int width = widget()->minimumWidth();
        const int height = contentHeight();
        if (height <= m_maxHeight)
            return {width, height};
        return {width + verticalScrollBar()->sizeHint().width(), m_maxHeight};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool scrolls() const { return contentHeight() > m_maxHeight; }

private:
    int contentHeight() const
    {
        const QWidget* inner = widget();
        return inner->hasHeightForWidth() ? inner->heightForWidth(inner->minimumWidth())
                                          : inner->sizeHint().height();
    }

    int m_maxHeight = QWIDGETSIZE_MAX;
};

ScreenDialog::ScreenDialog(QWidget* owner, const QString& title, int contentWidth)
    : QDialog(owner ? owner->window() : nullptr), m_contentWidth(contentWidth),
      m_title(new ThemedText(title, TextRole::headlineSmall)), m_column(new QVBoxLayout(this)),
      m_body(new QWidget), m_scroll(new DialogScroll), m_content(new QVBoxLayout),
      m_actions(new QHBoxLayout)
{
    // A dialog opened by the first click of a double click must not take the second: neither
    // on its buttons (a receipt's "New sale" where "Complete sale" was) nor on the barrier
    // around it, which would dismiss it before it was seen.
    ClickThroughGuard::install();
    // A window does not take its parent's language by itself; the dialog speaks its owner's.
    if (owner)
        setLocale(owner->locale());
    setWindowTitle(title);
    m_title->setObjectName(QStringLiteral("dialog-title"));
    m_title->setMaxLines(0);
    m_title->setFixedWidth(contentWidth); // a long name wraps instead of widening the dialog
    m_column->setContentsMargins(24, 24, 24, 20);
    m_column->setSpacing(16);
    m_column->setSizeConstraint(QLayout::SetFixedSize);
    m_column->addWidget(m_title);
    m_title->setVisible(!title.isEmpty()); // a question alone (a confirmation) has no title band
    m_body->setFixedWidth(contentWidth);
    m_body->setLayout(m_content);
    // The scroll area does not pass on that its content grew; the dialog asks again itself.
    m_body->installEventFilter(this);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(12);
    m_scroll->setWidget(m_body);
    m_body->setAutoFillBackground(false); // setWidget fills it with Qt's default palette
    m_column->addWidget(m_scroll);
    m_actions->setSpacing(8);
    m_actions->addStretch(1);
    m_column->addLayout(m_actions);
}

void ScreenDialog::setTitle(const QString& title)
{
    setWindowTitle(title);
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

void ScreenDialog::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton* button : m_actionButtons)
        button->setEnabled(!busy);
}

void ScreenDialog::reject()
{
    if (!m_busy)
        QDialog::reject();
}

QPushButton* ScreenDialog::addAction(const QString& text, const char* key, bool filled,
                                     std::function<void()> onClick)
{
    // Never a default button: Enter is the dialog's to route (see keyPressEvent).
    QPushButton* button = themedButton(QString::fromLatin1(key), text,
                                       filled ? ButtonLook::filled : ButtonLook::text);
    connect(button, &QPushButton::clicked, this, [this, onClick = std::move(onClick)] {
        if (!m_busy)
            onClick();
    });
    m_actions->addWidget(button);
    m_actionButtons.append(button);
    return button;
}

void ScreenDialog::onEnter(QLineEdit* field, std::function<void()> onEnter)
{
    connect(field, &QLineEdit::returnPressed, this, [this, onEnter = std::move(onEnter)] {
        if (!m_busy)
            onEnter();
    });
}

void ScreenDialog::dismissFromOutside()
{
    // While a dialog opened from this one is up, a press outside belongs to that one.
    const auto opened = findChildren<ScreenDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (std::ranges::any_of(opened, [](const ScreenDialog* child) { return child->isVisible(); }))
        return;
    reject();
}

DialogClosed ScreenDialog::shownUntilClosed()
{
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    // Modal by our own barrier rather than the window system's: a blocked window gets no press
    // at all, so a press outside could never cancel.
    if (parentWidget()) {
        new DialogBarrier(parentWidget(), this);
        parentWidget()->installEventFilter(this);
        pageWindow(parentWidget())->installEventFilter(this);
        // Where no window manager runs (a kiosk till) nothing else gives the owner its
        // activation back, and its focused field, a scanner's too, would get no keys.
        QWidget* owner = parentWidget()->window();
        connect(this, &QDialog::finished, owner, [owner] { owner->activateWindow(); });
    }
    show();
    raise();
    activateWindow();
    return DialogClosed(this);
}

void ScreenDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused action takes Enter; fields answer it through onEnter.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button && !m_busy && button->isEnabled())
            button->click();
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ScreenDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog that chose no focus of its own takes typing in its first field.
    if (!focusWidget())
        focusFirstField(this);
    fitToWindow();
}

void ScreenDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitToWindow();
}

bool ScreenDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::LayoutRequest) {
        m_scroll->followContent();
        m_scroll->updateGeometry();
    } else if ((watched == parentWidget() || watched == pageWindow(parentWidget())) &&
               (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        fitToWindow();
    return QDialog::eventFilter(watched, event);
}

void ScreenDialog::fitToWindow()
{
    m_scroll->followContent();
    // Drawn inside another widget (the gallery), the dialog is laid out where it is put.
    if (!isWindow() || !parentWidget() || m_fitting)
        return;
    m_fitting = true;
    // A dialog opened from another one (a manager's PIN over a void) has the page's room, not
    // the room of the smaller dialog under it.
    const QWidget* window = pageWindow(parentWidget());
    const QRect windowRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect room = dialogRoom(windowRect, window->screen()->availableGeometry());
    // A phone's narrow room keeps more of itself for the content.
    const int side = room.width() < mediumFromWidth ? 16 : 24;
    m_column->setContentsMargins(side, 24, side, 20);
    const QMargins margins = m_column->contentsMargins();
    // The scroll bar, when the content needs one, is made room for below.
    int width = std::min(m_contentWidth, room.width() - margins.left() - margins.right());
    m_title->setFixedWidth(width);
    m_body->setFixedWidth(width);
    m_scroll->followContent();
    int around =
        margins.top() + margins.bottom() + m_actions->sizeHint().height() + m_column->spacing();
    if (m_title->isVisibleTo(this))
        around += m_title->heightForWidth(width) + m_column->spacing();
    m_scroll->setMaxContentHeight(std::max(0, room.height() - around));
    if (m_scroll->scrolls() && width < m_contentWidth) {
        // Content that scrolls on a narrow window makes room for its scroll bar beside it.
        width -= m_scroll->verticalScrollBar()->sizeHint().width();
        m_title->setFixedWidth(width);
        m_body->setFixedWidth(width);
        m_scroll->followContent();
    }
    m_column->activate();
    // What the estimate missed (a scroll bar beside the content, a button taller than its hint)
    // comes off the content.
    const int wider = frameGeometry().width() - room.width();
    const int taller = frameGeometry().height() - room.height();
    if (wider > 0 || taller > 0) {
        if (wider > 0) {
            m_title->setFixedWidth(std::max(0, width - wider));
            m_body->setFixedWidth(std::max(0, width - wider));
            m_scroll->followContent();
        }
        if (taller > 0)
            m_scroll->setMaxContentHeight(std::max(0, room.height() - around - taller));
        m_column->activate();
    }
    move(placedDialog(frameGeometry().size(), windowRect, room, layoutDirection()).topLeft());
    m_fitting = false;
}

void ScreenDialog::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QWidget* pageWindow(QWidget* owner)
{
    QWidget* window = owner ? owner->window() : nullptr;
    while (qobject_cast<QDialog*>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

} // namespace pos::app
