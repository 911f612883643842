// The list that reads on page by page.
#include "pos_app/screens/back_office/kit/read_on_list.h"

#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/till/till_dialog.h"
#include "pos_app/state/await_provider.h"

#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {

ReadOnList::ReadOnList(Providers& providers, QWidget* list, JsonPage first, ReadPage readPage,
                       Show show, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_readPage(std::move(readPage)),
      m_show(std::move(show)), m_more(new LoadMoreFooter([this] { readOn(); }))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(list);
    column->addWidget(m_more);
    m_pages.add(std::move(first));
    showRead();
}

void ReadOnList::readOn()
{
    m_more->setState(m_pages.hasMore(), true);
    startRoad(this, m_providers, read(this, m_pages.nextPage()));
}

QCoro::Task<> ReadOnList::read(QPointer<ReadOnList> self, int page)
{
    Providers& providers = self->m_providers;
    const ReadPage readPage = self->m_readPage;
    try {
        const auto api = co_await awaitData(providers, managerApiProvider);
        JsonPage found = co_await readPage(*api, page);
        if (!self)
            co_return;
        self->m_pages.add(std::move(found));
        self->showRead();
    } catch (...) {
        if (!self)
            co_return;
        showAccountingError(self, std::current_exception());
        self->m_more->setState(self->m_pages.hasMore(), false);
    }
}

void ReadOnList::showRead()
{
    m_show(m_pages.items());
    m_more->setState(m_pages.hasMore(), false);
}

} // namespace pos::app
