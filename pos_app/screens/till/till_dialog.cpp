// Till dialog frame, its busy state and the road starter.
#include "pos_app/screens/till/till_dialog.h"

#include "pos_app/platform/app_log.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/dialog_barrier.h"
#include "pos_app/state/app_log_provider.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/error_message.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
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

TillDialog::TillDialog(QWidget* owner, const QString& title, int contentWidth)
    : QDialog(owner ? owner->window() : nullptr),
      m_title(new ThemedText(title, TextRole::headlineSmall)), m_content(new QVBoxLayout),
      m_actions(new QHBoxLayout)
{
    // A window does not take its parent's language by itself; the dialog speaks its owner's.
    if (owner)
        setLocale(owner->locale());
    setWindowTitle(title);
    m_title->setObjectName(QStringLiteral("dialog-title"));
    m_title->setMaxLines(0);
    m_title->setFixedWidth(contentWidth); // a long name wraps instead of widening the dialog
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(m_title);
    auto* body = new QWidget;
    body->setFixedWidth(contentWidth);
    body->setLayout(m_content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(12);
    column->addWidget(body);
    m_actions->setSpacing(8);
    m_actions->addStretch(1);
    column->addLayout(m_actions);
}

void TillDialog::setTitle(const QString& title)
{
    setWindowTitle(title);
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

void TillDialog::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton* button : m_actionButtons)
        button->setEnabled(!busy);
}

void TillDialog::reject()
{
    if (!m_busy)
        QDialog::reject();
}

QPushButton* TillDialog::addAction(const QString& text, const char* key, bool filled,
                                   std::function<void()> onClick)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(key));
    button->setProperty("variant", filled ? QStringLiteral("filled") : QStringLiteral("text"));
    // Enter is the dialog's to route (see keyPressEvent), never a default button's.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, onClick = std::move(onClick)] {
        if (!m_busy)
            onClick();
    });
    m_actions->addWidget(button);
    m_actionButtons.append(button);
    return button;
}

void TillDialog::onEnter(QLineEdit* field, std::function<void()> onEnter)
{
    connect(field, &QLineEdit::returnPressed, this, [this, onEnter = std::move(onEnter)] {
        if (!m_busy)
            onEnter();
    });
}

void TillDialog::dismissFromOutside()
{
    // While a dialog opened from this one is up, a press outside belongs to that one.
    const auto opened = findChildren<TillDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (std::ranges::any_of(opened, [](const TillDialog* child) { return child->isVisible(); }))
        return;
    reject();
}

DialogClosed TillDialog::shownUntilClosed()
{
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    // Modal by our own barrier rather than the window system's: a blocked window gets no press
    // at all, so a press outside could never cancel.
    if (parentWidget())
        new DialogBarrier(parentWidget(), this);
    show();
    raise();
    activateWindow();
    return DialogClosed(this);
}

void TillDialog::keyPressEvent(QKeyEvent* event)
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

void TillDialog::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

std::string describeFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return known.what();
    } catch (...) {
        return "unknown error";
    }
}

namespace {

QCoro::Task<> runRoad(QPointer<QWidget> owner, std::shared_ptr<const AppLog> log,
                      QCoro::Task<> road)
{
    try {
        co_await std::move(road);
    } catch (...) {
        const auto error = std::current_exception();
        log->write("till: action failed: " + describeFailure(error));
        if (owner)
            SnackBar::of(owner)->showMessage(errorMessage(AppLocalizations::of(owner), error));
    }
}

} // namespace

void startRoad(QWidget* owner, Providers& providers, QCoro::Task<> road)
{
    startDetached(runRoad(owner, providers.read(appLogProvider), std::move(road)));
}

} // namespace pos::app
