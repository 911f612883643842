// The short message at the bottom of a window, with an optional action: one at a time, a new
// message replaces the one shown.
#pragma once

#include <QFrame>
#include <QString>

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
    void dismiss();
    // The message shown, empty when none.
    QString message() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLabel* m_text;
    QPushButton* m_action;
    QTimer* m_hide;
    std::function<void()> m_onAction;
};

} // namespace pos::app
