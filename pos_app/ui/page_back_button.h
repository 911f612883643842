// The back arrow at the start of a page's title bar. It shows only on a page that a page stack
// pushed over another, and takes that page off again; a stack's first page has nothing to go
// back to, so there it stays hidden.
#pragma once

#include <QToolButton>

namespace pos::app {

class PageBackButton : public QToolButton {
    Q_OBJECT
public:
    explicit PageBackButton(QWidget* parent = nullptr);

    // Shows or hides the button by where its page stands, in the current language.
    void follow();

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
};

// `title` after the back button, as a page's title row.
QWidget* titleRow(QWidget* title);

} // namespace pos::app
