// A manual journal entry: the form over the loaded accounts; a posted entry closes the screen
// with true for the journals to load again.
#pragma once

#include "pos_app/screens/back_office/ledger/entry_draft.h"
#include "pos_app/screens/back_office/ledger/ledger_page.h"

#include <qcoro/qcorotask.h>

#include <QPointer>

namespace pos::app {

class ManagerLoaderBase;
class ManualEntryForm;
class Providers;
class ScreenWrite;

class ManualEntryScreen : public LedgerPage {
    Q_OBJECT
public:
    explicit ManualEntryScreen(Providers& providers, QWidget* parent = nullptr);

private:
    void retranslate() override;
    QCoro::Task<> post();

    Providers& m_providers;
    // What is typed, kept over a retry of the accounts' load.
    EntryDraft m_draft;
    ManagerLoaderBase* m_loader;
    QPointer<ManualEntryForm> m_form;
    ScreenWrite* m_write;
};

} // namespace pos::app
