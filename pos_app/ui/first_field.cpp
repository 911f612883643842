// Finds and focuses the first field.
#include "pos_app/ui/first_field.h"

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
    return firstInFocusOrder(root, takesTabFocus);
}

bool focusFirstField(QWidget* root)
{
    QWidget* field = firstField(root);
    if (field)
        field->setFocus(Qt::OtherFocusReason);
    return field != nullptr;
}

} // namespace pos::app
