// A stack of pages inside one area of the window: the area's first page at the bottom, the pages
// it opens (details, forms) pushed on top. Screens find the stack they live in with `of`.
#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace pos::app {

// Asked before the page it stands on goes: taken off its stack by a back request, or with the
// whole area when the window moves elsewhere (another module chosen in the sidebar). A page
// holding what the person typed, or a write still held, asks first or waits: `mayLeave(leave)`
// answers true to let the page go now; false keeps it, and the check may run `leave` later
// itself (once the person chose to discard). A child of the page or of anything on it, found
// among its descendants.
class PageLeaveCheck : public QObject {
    Q_OBJECT
public:
    using MayLeave = std::function<bool(std::function<void()> leave)>;
    PageLeaveCheck(QObject* owner, MayLeave mayLeave)
        : QObject(owner), m_mayLeave(std::move(mayLeave))
    {
    }
    bool mayLeave(std::function<void()> leave) const
    {
        return !m_mayLeave || m_mayLeave(std::move(leave));
    }

private:
    MayLeave m_mayLeave;
};

// Asks the leave checks within `area` in turn before `leave` takes it away: runs `leave` now
// when every one lets it go; otherwise the first that keeps it may run `leave` later.
void leaveWhenLet(QWidget* area, std::function<void()> leave);

class PageStack : public QWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget* root, QWidget* parent = nullptr);

    // The nearest stack that holds `widget`, or null.
    static PageStack* of(const QWidget* widget);

    // Shows `page` on top; its back buttons (PageBackButton) show when there is a page below.
    // The control that had the focus on the page below (the row that opened it) gets it back
    // when `page` goes.
    void push(QWidget* page);
    // Whether `widget` stands on a page that its nearest stack pushed over another.
    static bool isPushed(const QWidget* widget);
    // The page of its nearest stack that `widget` stands on (itself when it is one), or null.
    static QWidget* pageOf(const QWidget* widget);
    // Removes the top page. Removing the first page leaves the stack empty and emits rootPopped:
    // the area itself is done, and whoever placed it decides where to go.
    void pop();
    // Shows `page` in place of the top page, which goes; the pages below stay as they were.
    void replaceTop(QWidget* page);
    // The platform's back request: pops a pushed page, never the first one. True when it did.
    bool back();
    // Closes every page pushed over `page` (the first page when none is given); nothing when
    // `page` is not on this stack.
    void popAbove(const QWidget* page = nullptr);

    int depth() const;
    QWidget* top() const;

signals:
    void rootPopped();

protected:
    // Back requests inside the stack: Qt::Key_Back, Alt+Left and the mouse's back button. Seen
    // before the page does, since fields take mouse presses of every button for themselves.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStackedLayout* m_layout;
    // What had the focus on the page below when a page was pushed over it: the widget, and its
    // name for the page below to find again once it has been built anew meanwhile.
    struct Opener {
        QPointer<QWidget> widget;
        QString name;
    };
    QHash<const QWidget*, Opener> m_openedFrom;
};

} // namespace pos::app
