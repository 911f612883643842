// A ledger screen's frame: the back-office page frame that sets its texts again and loads again
// when the language changes.
#include "pos_app/screens/back_office/ledger/ledger_page.h"

#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/ui/themed_text.h"

#include <QEvent>
#include <QHBoxLayout>

namespace pos::app {

LedgerPage::LedgerPage(QWidget* parent) : QWidget(parent), m_frame(framePage(this, {}))
{
}

void LedgerPage::setTitle(const QString& title)
{
    m_frame.title->setText(title);
}

void LedgerPage::addAction(QWidget* action)
{
    m_frame.actions->addWidget(action, 0, Qt::AlignVCenter);
}

void LedgerPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    retranslate();
    // The loaded views are built in one language: they are built again from a fresh load.
    for (auto* loader : findChildren<ManagerLoaderBase*>(Qt::FindDirectChildrenOnly))
        loader->reload();
}

} // namespace pos::app
