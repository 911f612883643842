// The ledger screens' frame.
#include "pos_app/screens/back_office/ledger/ledger_page.h"

#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/ui/page_back_button.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/themed_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {

LedgerPage::LedgerPage(QWidget* parent)
    : QWidget(parent), m_title(new ThemedText({}, TextRole::titleLarge)),
      m_actions(new QHBoxLayout), m_body(new QVBoxLayout)
{
    m_title->setObjectName(QStringLiteral("ledger-page-title"));
    m_title->setMaxLines(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 16, 24, 8);
    header->setSpacing(12);
    header->addWidget(titleRow(m_title), 1);
    m_actions->setSpacing(8);
    header->addLayout(m_actions);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addLayout(m_body, 1);
}

void LedgerPage::setTitle(const QString& title)
{
    m_title->setText(title);
}

void LedgerPage::addAction(QWidget* action)
{
    m_actions->addWidget(action, 0, Qt::AlignVCenter);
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

QWidget* scrolledBody(QWidget* content)
{
    auto* padded = new QWidget;
    auto* column = new QVBoxLayout(padded);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(12);
    column->addWidget(content);
    column->addStretch(1);
    auto* scroll = new PageScrollArea;
    scroll->setPage(padded);
    return scroll;
}

} // namespace pos::app
