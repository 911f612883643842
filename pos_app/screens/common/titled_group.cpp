// A group of rows under a title, as a card or plain, the title left out when empty; the Z report
// and the settings hub fill it.
#include "pos_app/screens/common/titled_group.h"

#include "pos_app/screens/common/adaptive_view.h"
#include "pos_app/ui/themed_text.h"

#include <QVBoxLayout>

namespace pos::app {

TitledGroup::TitledGroup(const QString& title, TextRole titleRole, bool card, QWidget* parent)
    : QFrame(parent), m_rows(new QVBoxLayout)
{
    if (card)
        setProperty("variant", QStringLiteral("flat-card"));
    auto* column = new QVBoxLayout(this);
    const int inner = card ? 16 : 0;
    column->setContentsMargins(inner, inner, inner, inner);
    column->setSpacing(8);
    if (!title.isEmpty())
        column->addWidget(new ThemedText(title, titleRole));
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addLayout(m_rows);
}

void TitledGroup::add(QWidget* row)
{
    m_rows->addWidget(row);
    // Rows added to a group already shown appear now, not on the next turn of the event loop.
    row->show();
}

void TitledGroup::clear()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        retire(item->widget());
        delete item;
    }
}

} // namespace pos::app
