// The veil over the window a till dialog belongs to: while the dialog is open the window's own
// controls take no press and no key, and a press on the veil counts as cancelling the dialog.
#pragma once

#include <QPointer>
#include <QWidget>

namespace pos::app {

class ScreenDialog;

class DialogBarrier : public QWidget {
    Q_OBJECT
public:
    // Covers `window` until `dialog` closes or goes; takes the window's focus meanwhile and
    // gives it back afterwards to the control that opened the dialog, else to the first control
    // of the page it stood on: never to whatever follows the barrier in the window's chain.
    DialogBarrier(QWidget* window, ScreenDialog* dialog);
    ~DialogBarrier() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void giveFocusBack();

    QPointer<ScreenDialog> m_dialog;
    QPointer<QWidget> m_opener;
    QPointer<QWidget> m_page;
};

} // namespace pos::app
