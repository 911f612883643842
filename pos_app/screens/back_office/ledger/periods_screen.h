// The accounting periods, open or closed; a manager of the books closes a range of days, the
// calendar month before today at first, and reopens a closed period with a reason.
#pragma once

#include "pos_app/screens/back_office/ledger/ledger_page.h"
#include "pos_app/state/back_office_clients.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QPushButton;

namespace pos::app {

class AppLocalizations;
class DateField;
class ManagerLoaderBase;
class Providers;
class ScreenWrite;
class ThemedText;

// Told the period to reopen.
using ReopenPeriod = std::function<void(const AccountingPeriod& period)>;

// The periods ("periods"), rows "period-<id>"; with `onReopen` a closed one offers
// "period-reopen-<id>" in place of its state.
QWidget* periodsView(const AppLocalizations& l, const std::vector<AccountingPeriod>& periods,
                     ReopenPeriod onReopen);

class PeriodsScreen : public LedgerPage {
    Q_OBJECT
public:
    // The range fields are "period-from" and "period-to", the button "period-close".
    PeriodsScreen(Providers& providers, bool canManage, QWidget* parent = nullptr);

private:
    void retranslate() override;
    QWidget* rangeRow();
    QCoro::Task<> close();
    QCoro::Task<> reopen(AccountingPeriod period);

    Providers& m_providers;
    bool m_canManage;
    QString m_from;
    QString m_to;
    ThemedText* m_help;
    QPushButton* m_close = nullptr;
    QWidget* m_range = nullptr; // the dates and the close button, for managers
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
};

} // namespace pos::app
