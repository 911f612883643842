// The journal entries: newest first, read on 100 at a time while the server has more, each
// reversible by a manager of the books, and the way to a new manual entry.
#include "pos_app/screens/back_office/ledger/journals_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/kit/reason_first.h"
#include "pos_app/screens/back_office/ledger/ledger_writes.h"
#include "pos_app/screens/back_office/ledger/manual_entry_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/themed_text.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {
namespace {

using JournalPage = ResultPage<JournalEntry>;

} // namespace

// The entries column has no parent until addWidget hands it to this widget. The empty text stands
// above it in the same layout, and append() decides whether it shows, so even a first page without
// entries has to go through append().
JournalList::JournalList(const AppLocalizations& l, ReverseEntry onReverse, QWidget* parent)
    : QWidget(parent), m_onReverse(std::move(onReverse)), m_entries(new SlicedColumn)
{
    setObjectName(QStringLiteral("journals"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* empty = new ThemedText(l.accNoEntries(), TextRole::bodyMedium,
                                 ColorRef::role(&ColorScheme::onSurfaceVariant));
    empty->setObjectName(QStringLiteral("journals-empty"));
    empty->setAlignment(Qt::AlignHCenter);
    m_empty = empty;
    column->addWidget(m_empty);
    column->addWidget(m_entries);
}

// Each entry becomes a maker that the column calls when it needs the view, perhaps long after this
// call. The makers therefore copy the texts, the entry and the callback, as the page they came
// from may be gone by then.
void JournalList::append(const AppLocalizations& l, const std::vector<JournalEntry>& entries)
{
    std::vector<SlicedColumn::Maker> made;
    made.reserve(entries.size());
    for (const JournalEntry& entry : entries)
        made.push_back([l, entry, onReverse = m_onReverse](QWidget* block) {
            return new JournalEntryView(l, entry, onReverse, block);
        });
    m_entries->append(std::move(made));
    // A count of 0 made is not enough to call the journal empty, since views may still be waiting
    // to be made. With 0 made and nothing filling the text shows; with 0 made while filling it
    // stays hidden.
    m_empty->setVisible(m_entries->madeCount() == 0 && !m_entries->filling());
}

JournalsScreen::JournalsScreen(Providers& providers, bool canManage, QWidget* parent)
    : LedgerPage(parent), m_providers(providers), m_canManage(canManage)
{
    setObjectName(QStringLiteral("journals-screen"));
    if (canManage) {
        QPushButton* add = addButton("journal-new");
        connect(add, &QPushButton::clicked, this,
                [this] { startTask(this, m_providers, newEntry()); });
        addAction(add);
        m_new = add;
    }
    // The loader fetches page 1 and has shown() build the view from it. It is made before the
    // write below, which takes the pointer as it is at that moment.
    m_loader = new ManagerLoader<JournalPage>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<JournalPage>> {
            co_return co_await ledger_api::journals(api, 1);
        },
        [this](const JournalPage& page, std::function<void()>) {
            return shown(page.items, page.hasMore);
        });
    body()->addWidget(m_loader);
    m_write = ledgerWrite(this, providers, m_loader, [this] { return QList<QWidget*>{m_new}; });
    // The add button is made without a text and gets it here, so m_new has to be set first.
    retranslate();
}

// After a language change LedgerPage calls this and then reloads the loader, so the entries are
// built again from a new load and need no work here.
void JournalsScreen::retranslate()
{
    const AppLocalizations l = AppLocalizations::of(this);
    setTitle(l.accJournals());
    if (auto* add = qobject_cast<QPushButton*>(m_new))
        add->setText(l.accNewEntry());
}

QWidget* JournalsScreen::shown(const std::vector<JournalEntry>& entries, bool hasMore)
{
    const AppLocalizations l = AppLocalizations::of(this);
    ReverseEntry onReverse;
    // Without the right to manage, the callback stays empty, and an empty callback is what keeps
    // JournalEntryView from making a reverse button.
    if (m_canManage)
        onReverse = [this](const JournalEntry& entry, QWidget*) {
            startTask(this, m_providers, reverse(entry));
        };
    auto* list = new JournalList(l, onReverse);
    // Later pages go into the same list, with the texts captured here, so one list keeps to one
    // language.
    QWidget* body = scrolledBody(pagedList<JournalEntry>(
        m_providers, list, hasMore,
        [](const ManagerApi& api, int page) { return ledger_api::journals(api, page); },
        [list, l](const std::vector<JournalEntry>& more) { list->append(l, more); }));
    // The first entries are made where the loader shows them, in the themed window: a row
    // measured, and so polished, outside it is polished again by the style sheet when it joins,
    // each of its parts at the cost of the sheet's whole polish.
    body->setParent(m_loader);
    list->append(l, entries);
    return body;
}

// The entry is taken by value because the coroutine goes on after the click that started it has
// returned, when a reference might no longer hold.
QCoro::Task<> JournalsScreen::reverse(JournalEntry entry)
{
    // The reason is not known yet when the call is put together. Both steps share one string, so
    // the call reads what it holds when it runs, not a copy made now.
    const auto reason = std::make_shared<std::string>();
    co_await m_write->run(
        {.call = [id = entry.id, reason](const ManagerApi& api) -> QCoro::Task<> {
             co_await ledger_api::reverseEntry(api, id, *reason);
         },
         .first = reasonFirst(this, AppLocalizations::of(this).accReverseWhy(), reason)});
}

QCoro::Task<> JournalsScreen::newEntry()
{
    // The screen can be destroyed while the entry screen is open. The guarded pointer is then
    // null, and m_loader must not be touched after the wait without asking it.
    const QPointer<JournalsScreen> self(this);
    const auto posted = co_await pushForResult<bool>(this, new ManualEntryScreen(m_providers));
    // Closing the entry screen without a result counts as not posted and leaves the list as it
    // was. ManualEntryScreen gives true only after its write succeeded.
    if (posted.value_or(false) && self)
        m_loader->restart();
}

} // namespace pos::app
