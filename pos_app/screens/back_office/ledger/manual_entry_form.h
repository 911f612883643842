// The form of a manual journal entry over the loaded accounts: its date, memo and lines, the
// balance of its debits and credits, and "Post entry". What is typed lives in the EntryDraft it
// is given, so a form made again shows it as it was.
#pragma once

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/ledger/entry_draft.h"
#include "pos_app/state/manager_session_notifier.h"

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace pos::app {

class DateField;
class ErrorText;
class FormField;
class ThemedText;

class ManualEntryForm : public QWidget {
    Q_OBJECT
public:
    // The green of a balanced entry.
    static constexpr std::uint32_t balancedColor = 0xFF2E7D32;

    // Date "entry-date", memo "entry-memo", per line n (from 1) "entry-account-<n>" (its fault
    // "entry-account-<n>-error"), "entry-debit-<n>" and "entry-credit-<n>"; "entry-add-line",
    // the balance "entry-balance" and "journal-post", which calls `onPost`. `draft` outlives
    // the form.
    ManualEntryForm(const AppLocalizations& l, const std::vector<LedgerAccount>& accounts,
                    EntryDraft& draft, std::function<void()> onPost, QWidget* parent = nullptr);

private:
    struct LineFields {
        QComboBox* account;
        ErrorText* accountError;
        FormField* debit;
        FormField* credit;
    };

    void addLine(std::size_t index);
    FormField* amountField(const QString& key, const QString& label, std::size_t index, bool debit);
    void recheck();

    AppLocalizations m_l;
    std::vector<LedgerAccount> m_accounts;
    EntryDraft& m_draft;
    QVBoxLayout* m_linesColumn;
    std::vector<LineFields> m_lines;
    ThemedText* m_balance;
    QPushButton* m_post;
};

} // namespace pos::app
