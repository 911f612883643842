// Moving a widget to another parent takes the keyboard focus out of it: Qt hands the focus on to
// the next widget of the window (on the till, a button of the top bar), and the field a cashier
// or a scanner types into gets no keys. A keeper made before the move gives the focus back to the
// widget that had it once the move is done.
#pragma once

#include <QPointer>
#include <QWidget>

namespace pos::app {

class FocusKeeper {
public:
    // Keeps the focus only when it is inside `moved`.
    explicit FocusKeeper(const QWidget* moved);
    ~FocusKeeper();
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    QPointer<QWidget> m_focused;
};

} // namespace pos::app
