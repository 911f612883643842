// What a person would see wrong on a drawn screen: a dialog lying outside its window, a label,
// button or field that shows less than its own text, two widgets of one layout lying over each
// other or past their parent's edge, and a dialog or set-up step whose typing goes nowhere. Each
// fault is one line naming the widget by its path of object names.
#pragma once

#include <QStringList>

class QWidget;

namespace pos::gallery {

// The faults of `root` and every visible widget inside it. A text may be cut with an ellipsis
// only where its whole text is its tooltip.
QStringList layoutFaults(const QWidget& root);

// The faults of a dialog shown over `window`: lying outside it, then those of its content.
QStringList dialogFaults(const QWidget& dialog, const QWidget& window);

// A dialog or set-up step (a step card) of `root` that has a field must have given a field the
// focus, and a key typed there must land in it: the keys a person types before any click.
QStringList focusFaults(QWidget& root);

} // namespace pos::gallery
