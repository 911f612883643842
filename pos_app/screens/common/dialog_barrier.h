// The veil over the window a till dialog or a bottom sheet belongs to: while it is open the
// window's own controls take no press and no key, and a press on the veil or Escape that reaches
// the window counts as cancelling it.
#pragma once

#include <QPointer>
#include <QWidget>

class QDialog;

namespace pos::app {

class DialogBarrier : public QWidget {
    Q_OBJECT
public:
    // Covers `window` until `dialog` closes or goes; takes the window's focus meanwhile and
    // gives it back afterwards to the control that opened the dialog, else to the first control
    // of the page it stood on: never to whatever follows the barrier in the window's chain.
    DialogBarrier(QWidget* window, QDialog* dialog);
    ~DialogBarrier() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Raises the barrier again whenever `sibling`, another control of the window, is raised.
    void watchRaises(QObject* sibling);
    void giveFocusBack();
    void dismiss();

    QPointer<QDialog> m_dialog;
    QPointer<QWidget> m_opener;
    QPointer<QWidget> m_page;
};

} // namespace pos::app
