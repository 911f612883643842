// Where a person was on a view that is about to be built again (after a write, a reload): how
// many pages each of its paged lists showed, how far each of its scroll areas was scrolled and
// which control had the focus. The new view's paged lists read on as far, it is scrolled as far
// once its content is tall enough, and the focus goes back to the control of the same name once
// it is made, else to the nearest named widget around it that takes the focus (the row a
// button was on), else to the new view's first control, so a write leaves the page where it was
// rather than at its top with the focus on the back arrow or outside the page.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace pos::app {

class KeptPlace {
public:
    // What `view` shows now; call it while `view` still stands where it is.
    static KeptPlace of(QWidget* view);

    // Gives the place to `view`, which shows what the old one showed. The focus is given back
    // only while it is still where it went when the old view left.
    void applyTo(QWidget* view) const;

    // Notes where the focus is once the old view has gone.
    void noteFocusLeft();

private:
    struct PagesShown {
        QString list; // the paged list's name
        int pages;
    };

    // Scrolls `view` and gives the focus back, once its paged lists show what the old ones did.
    void placeIn(QWidget* view) const;
    void focusIn(QWidget* view) const;

    std::vector<PagesShown> m_pages; // of the paged lists past their first page
    std::vector<int> m_scrolled;     // each scroll area's vertical position, in the view's order
    QStringList m_focusPath; // the focused widget's name, then its named parents' up to the view
    QPointer<QWidget> m_focusLeftTo;
    bool m_focusWasInside = false;
};

} // namespace pos::app
