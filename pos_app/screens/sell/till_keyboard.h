// The till's keyboard: one application-wide key filter for as long as the cart panel lives, so
// the function keys work wherever the focus is, and only while the sell screen is on top.
#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace pos::app {

// Whether `widget`, or a widget it lies inside, takes typed text.
bool editsText(const QWidget* widget);

class TillKeyboard : public QObject {
    Q_OBJECT
public:
    // `isCurrent` says whether the keys are the till's now; `onKey` handles a key-down and says
    // whether it took it. Auto-repeats and releases are never handed on.
    TillKeyboard(QObject* owner, std::function<bool()> isCurrent,
                 std::function<bool(const QKeyEvent&)> onKey);
    ~TillKeyboard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_isCurrent;
    std::function<bool(const QKeyEvent&)> m_onKey;
};

} // namespace pos::app
