// Finds and focuses the first field.
#include "pos_app/ui/first_field.h"

#include "pos_app/ui/page_back_button.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace pos::app {

namespace {

bool takesTabFocus(const QWidget* widget)
{
    return widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

// A page's back arrow stands first in its tab order, but leaves the page rather than being part
// of it: a page starts after it.
bool isPageControl(const QWidget* widget)
{
    return takesTabFocus(widget) && !qobject_cast<const PageBackButton*>(widget);
}

bool takesTyping(const QWidget* widget)
{
    const auto* line = qobject_cast<const QLineEdit*>(widget);
    const bool field = (line && !line->isReadOnly()) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
    return field && takesTabFocus(widget);
}

QWidget* firstInFocusOrder(QWidget* root, bool (*accepts)(const QWidget*))
{
    // The focus chain runs through the whole window in tab order; the widgets of `root` are the
    // ones inside it.
    QWidget* at = root;
    do {
        if (at != root && root->isAncestorOf(at) && at->isVisibleTo(root) && accepts(at))
            return at;
        at = at->nextInFocusChain();
    } while (at && at != root);
    return nullptr;
}

} // namespace

QWidget* firstField(QWidget* root)
{
    return firstInFocusOrder(root, takesTyping);
}

QWidget* firstFocusable(QWidget* root)
{
    return firstInFocusOrder(root, isPageControl);
}

bool focusFirstField(QWidget* root)
{
    QWidget* field = firstField(root);
    if (field)
        field->setFocus(Qt::OtherFocusReason);
    return field != nullptr;
}

bool focusFirstControl(QWidget* root)
{
    if (focusFirstField(root))
        return true;
    QWidget* first = firstFocusable(root);
    if (first)
        first->setFocus(Qt::OtherFocusReason);
    return first != nullptr;
}

} // namespace pos::app
