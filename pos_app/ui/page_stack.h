// A stack of pages inside one area of the window: the area's first page at the bottom, the pages
// it opens (details, forms) pushed on top. Screens find the stack they live in with `of`.
#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace pos::app {

// Asked before a back request takes the page it stands on off its stack (a page holding what
// the person typed asks first): true lets the page go now; false keeps it, and the check may
// close the page later itself. A child of the page, found among its descendants.
class PageBackCheck : public QObject {
    Q_OBJECT
public:
    PageBackCheck(QWidget* page, std::function<bool()> mayGoBack)
        : QObject(page), m_mayGoBack(std::move(mayGoBack))
    {
    }
    bool mayGoBack() const { return !m_mayGoBack || m_mayGoBack(); }

private:
    std::function<bool()> m_mayGoBack;
};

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
