// What a chooser fed by a list read only in part shows beside itself: the first-page note.
#pragma once

#include "pos_app/ui/themed_text.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace pos::test {

// One chooser of a table of them: `open` shows it, as "box", on its page (or in the dialog its
// page opens); `first` is an entry of its list when that list is read to its end.
struct ChooserCase {
    const char* name;
    QString box;
    QString first;
    std::function<void()> open;
};

// The text of the first-page note placed with `chooser` (withCutShortNote); empty when it has
// none.
inline QString noteBeside(const QWidget* chooser)
{
    const QWidget* column = chooser ? chooser->parentWidget() : nullptr;
    const auto* note = column ? column->findChild<app::ThemedText*>(
                                    QStringLiteral("first-page-note"), Qt::FindDirectChildrenOnly)
                              : nullptr;
    return note ? note->text() : QString();
}

} // namespace pos::test
