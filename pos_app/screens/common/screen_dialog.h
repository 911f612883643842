// The base of every dialog of the till and the back office: modal over the shell's window, a
// title, content and a row of actions, a busy state that holds it open, and an awaited result.
#pragma once

#include <QDialog>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos::app {

class DialogScroll;
class ThemedText;

// Resumes its awaiter once the dialog has closed or been destroyed, never inside the close.
class DialogClosed {
public:
    explicit DialogClosed(QDialog* dialog) : m_dialog(dialog) {}
    bool await_ready() const noexcept { return !m_dialog; }
    void await_suspend(std::coroutine_handle<> awaiter);
    void await_resume() const noexcept {}

private:
    QPointer<QDialog> m_dialog;
};

class ScreenDialog : public QDialog {
    Q_OBJECT
public:
    // Modal over `owner`'s window once shown; `contentWidth` is the width of the content in
    // logical pixels, narrowed on a window that has less room. Shown, the dialog is centred on
    // that window and kept inside what the screen shows of it, again whenever its content or
    // the window changes size; content taller than that scrolls between the title and the
    // actions, which stay in sight.
    ScreenDialog(QWidget* owner, const QString& title, int contentWidth);

    // An empty title takes no room, for a dialog that shows only a progress indicator at first.
    void setTitle(const QString& title);

    bool busy() const { return m_busy; }
    // While busy the dialog refuses every close, its actions are disabled and Enter does
    // nothing.
    void setBusy(bool busy);

    // Escape and the window's close count as cancelling.
    void reject() override;
    // A press outside the dialog, on the window it covers: cancelling, unless busy or a dialog
    // opened from this one is up.
    void dismissFromOutside();

protected:
    QVBoxLayout* content() const { return m_content; }
    // A button of the action row, in the order added; `filled` for the main one.
    QPushButton* addAction(const QString& text, const char* key, bool filled,
                           std::function<void()> onClick);
    // Enter in `field` runs `onEnter`, unless the dialog is busy.
    void onEnter(QLineEdit* field, std::function<void()> onEnter);
    // Shows the dialog and waits for it to close; it deletes itself afterwards.
    DialogClosed shownUntilClosed();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sizes the content to the room the owner's window leaves and places the dialog in it.
    void fitToWindow();

    int m_contentWidth;
    ThemedText* m_title;
    QVBoxLayout* m_column;
    QWidget* m_body;
    DialogScroll* m_scroll;
    QVBoxLayout* m_content;
    QBoxLayout* m_actions;
    bool m_fitting = false;
    QList<QPushButton*> m_actionButtons;
    bool m_busy = false;
};

// A dialog that closes with a value of T, or with none when cancelled or dismissed.
template <class T>
class ResultDialog : public ScreenDialog {
public:
    using ScreenDialog::ScreenDialog;

    QCoro::Task<std::optional<T>> run()
    {
        // The dialog may be gone when this resumes: only the shared result is read.
        const auto result = m_result;
        co_await shownUntilClosed();
        co_return std::move(*result);
    }

protected:
    void finish(T value)
    {
        *m_result = std::move(value);
        accept();
    }

private:
    std::shared_ptr<std::optional<T>> m_result = std::make_shared<std::optional<T>>();
};

// The window of the page a dialog was opened from, passing over dialogs opened on top of it: the
// room every dialog over it is laid out in, and the place for a message that outlives them.
QWidget* pageWindow(QWidget* owner);

} // namespace pos::app
