// Finds and focuses the first field.
#include "pos_app/ui/first_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace pos::app {

namespace {

bool takesTyping(const QWidget* widget)
{
    const auto* line = qobject_cast<const QLineEdit*>(widget);
    const bool field = (line && !line->isReadOnly()) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
    return field && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

} // namespace

QWidget* firstField(QWidget* root)
{
    // The focus chain runs through the whole window in tab order; the fields of `root` are the
    // ones inside it.
    QWidget* at = root;
    do {
        if (at != root && root->isAncestorOf(at) && at->isVisibleTo(root) && takesTyping(at))
            return at;
        at = at->nextInFocusChain();
    } while (at && at != root);
    return nullptr;
}

bool focusFirstField(QWidget* root)
{
    QWidget* field = firstField(root);
    if (field)
        field->setFocus(Qt::OtherFocusReason);
    return field != nullptr;
}

} // namespace pos::app
