// The "Show more" footer and the first-page note.
#include "pos_app/screens/back_office/kit/paging.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

LoadMoreFooter::LoadMoreFooter(std::function<void()> onLoadMore, QWidget* parent) : QWidget(parent)
{
    m_button = themedButton(QStringLiteral("load-more"), AppLocalizations::of(this).loadMore(),
                            ButtonLook::text);
    connect(m_button, &QPushButton::clicked, this, [onLoadMore = std::move(onLoadMore)] {
        if (onLoadMore)
            onLoadMore();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->addStretch(1);
    row->addWidget(m_button);
    row->addStretch(1);
    hide();
}

void LoadMoreFooter::setState(bool hasMore, bool reading)
{
    setVisible(hasMore);
    m_button->setEnabled(!reading);
}

ThemedText* firstPageNote(const AppLocalizations& l, int count)
{
    auto* note = new ThemedText(l.firstPageOnly(count), TextRole::bodySmall,
                                ColorRef::role(&ColorScheme::onSurfaceVariant));
    note->setObjectName(QStringLiteral("first-page-note"));
    note->setAlignment(Qt::AlignHCenter);
    return note;
}

QWidget* withCutShortNote(QWidget* list, bool cutShort, int shown)
{
    if (!cutShort)
        return list;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    layout->addWidget(firstPageNote(AppLocalizations::of(list), shown));
    return column;
}

} // namespace pos::app
