// The short message at the bottom of a window, with an optional action: one at a time. A message
// that comes while another is shown waits for its turn, so that two things told at once (a
// refund recorded, its drawer not opened) are both read; the same text twice is shown once. It
// never lies over a dialog's buttons, nor over the widget it was told to keep clear of (the line
// just scanned): it rises above them.
#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <deque>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace pos::app {

class SnackBar : public QFrame {
    Q_OBJECT
public:
    // Lies over `host`'s bottom edge, centred, and follows its size; hidden until a message.
    explicit SnackBar(QWidget* host);

    // The snack bar of `widget`'s window; the window gets one on first use when its shell has
    // not placed one.
    static SnackBar* of(QWidget* widget);

    void showMessage(const QString& message, const QString& actionLabel = {},
                     std::function<void()> action = {});
    // Ends the message shown; the next one waiting, if any, follows.
    void dismiss();
    // The message shown, empty when none.
    QString message() const;
    // From now on the message rises above `widget` while both show, until another widget is
    // named; the message shown moves at once, and again once the layouts have settled.
    void keepClearOf(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Message {
        QString text;
        QString actionLabel;
        std::function<void()> action;
    };
    void present(Message message);
    void place();
    // What the message must not cover, in the host's coordinates.
    QList<QRect> keptClear() const;

    QLabel* m_text;
    QPushButton* m_action;
    QTimer* m_hide;
    std::function<void()> m_onAction;
    std::deque<Message> m_waiting;
    QPointer<QWidget> m_clearOf;
};

} // namespace pos::app
