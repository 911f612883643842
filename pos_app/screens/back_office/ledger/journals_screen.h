// The journal entries, newest first as the server sends them, read on 100 at a time while the
// server has more; a manager of the books reverses an entry or writes a new one.
#pragma once

#include "pos_app/screens/back_office/kit/sliced_column.h"
#include "pos_app/screens/back_office/ledger/journal_entry_view.h"
#include "pos_app/screens/back_office/ledger/ledger_page.h"
#include "pos_app/state/back_office_clients.h"

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <vector>

class QVBoxLayout;

namespace pos::app {

class ManagerLoaderBase;
class Providers;
class ScreenWrite;

// The entries shown ("journals"), each a JournalEntryView; "journals-empty" without any.
class JournalList : public QWidget {
    Q_OBJECT
public:
    JournalList(const AppLocalizations& l, ReverseEntry onReverse, QWidget* parent = nullptr);

    // The entries after those shown; a long page's entries are made in slices.
    void append(const AppLocalizations& l, const std::vector<JournalEntry>& entries);
    // The entries asked for: made, or in a long journal waiting to come into sight.
    std::size_t entryCount() const { return m_entries->count(); }
    std::size_t madeCount() const { return m_entries->madeCount(); }
    bool filling() const { return m_entries->filling(); }

private:
    ReverseEntry m_onReverse;
    SlicedColumn* m_entries;
    QWidget* m_empty;
};

class JournalsScreen : public LedgerPage {
    Q_OBJECT
public:
    static constexpr int pageSize = ledger_api::journalPageSize;

    JournalsScreen(Providers& providers, bool canManage, QWidget* parent = nullptr);

private:
    void retranslate() override;
    QWidget* shown(const std::vector<JournalEntry>& entries, bool hasMore);
    QCoro::Task<> reverse(JournalEntry entry);
    QCoro::Task<> newEntry();

    Providers& m_providers;
    bool m_canManage;
    ManagerLoaderBase* m_loader;
    QWidget* m_new = nullptr;
    ScreenWrite* m_write;
};

} // namespace pos::app
