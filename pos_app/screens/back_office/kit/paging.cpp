// The first-page note and the note of a list whose reading stopped short.
#include "pos_app/screens/back_office/kit/paging.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/ui/themed_text.h"

#include <QVBoxLayout>

namespace pos::app {

ThemedText* firstPageNote(const AppLocalizations& l, int count)
{
    auto* note = new ThemedText(l.firstPageOnly(count), TextRole::bodySmall,
                                ColorRef::role(&ColorScheme::onSurfaceVariant));
    note->setObjectName(QStringLiteral("first-page-note"));
    note->setAlignment(Qt::AlignHCenter);
    return note;
}

// The caller places the returned widget, not `list`: when the reading was cut short, `list` has
// become a child of a new column and goes with it.
QWidget* withCutShortNote(QWidget* list, bool cutShort, int shown)
{
    if (!cutShort)
        return list;
    // Made without a parent, so whoever receives it must put it in a layout or own it. `shown`
    // only words the note: 25 rows read are told as 25, and nothing is counted here.
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    layout->addWidget(firstPageNote(AppLocalizations::of(list), shown));
    return column;
}

} // namespace pos::app
