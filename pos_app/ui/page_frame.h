// What a page asks of the frame it is shown in: the frame's top-bar title and whether a floating
// action button covers the page's lower end. The shell's page frames implement it.
#pragma once

#include <QString>

class QWidget;

namespace pos::app {

class PageFrame {
public:
    virtual ~PageFrame() = default;
    // The plain text the top bar shows; empty when it shows none.
    virtual QString topBarTitle() const = 0;
    virtual bool showsFloatingButton() const = 0;
};

// The nearest enclosing widget that is a page frame, or null.
PageFrame* enclosingPageFrame(const QWidget* widget);

} // namespace pos::app
