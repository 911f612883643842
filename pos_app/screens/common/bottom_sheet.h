// A modal sheet at the bottom of a window, at most 560 wide and never taller than the window: it
// veils the window as a dialog does, closes on a press outside it and on Escape wherever the
// focus stands, and gives the focus back to the control that opened it.
#pragma once

#include <QDialog>
#include <QPointer>

namespace pos::app {

class BottomSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int maxWidth = 560;

    explicit BottomSheet(QWidget* owner);

    // Shows the sheet over its owner's window; it deletes itself once closed.
    void present();

protected:
    // The sheet takes the height `content` wants, and follows it as it changes, rather than its
    // own layout's: for content that scrolls inside the sheet.
    void measureBy(QWidget* content);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // As wide as the room allows up to maxWidth, as tall as the content needs up to the room,
    // against the bottom of what the screen shows of the window.
    void placeAtBottom();
    int neededHeight(int width) const;

    QPointer<QWidget> m_content;
    bool m_placing = false;
};

} // namespace pos::app
