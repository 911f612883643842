// One sale of the store as the sales history shows it, and the actions it allows: void, return,
// reprint.
#pragma once

#include "pos_app/state/pos_state.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace pos::app {

class AppLocalizations;
class Providers;

// The sale's time in the till's local time, in the catalogue language's short forms.
QString saleDateText(const AppLocalizations& l, DateTime when);
QString saleTimeText(const AppLocalizations& l, DateTime when);
// Both, from one reading of the local time: each reading looks the time zone up again.
struct SaleWhenTexts {
    QString date;
    QString time;
};
SaleWhenTexts saleWhenTexts(const AppLocalizations& l, DateTime when);
// "Register · date time".
QString saleSubtitleText(const AppLocalizations& l, const std::string& registerName, DateTime when);
QString saleSubtitleText(const AppLocalizations& l, const std::string& registerName,
                         const SaleWhenTexts& when);

// Read-only: when and where, the voided mark, each line with what came back of it, the total
// and the payments.
class SaleDetails : public QWidget {
    Q_OBJECT
public:
    SaleDetails(const StoreSaleView& sale, QWidget* parent = nullptr);
};

struct OfferedActions {
    bool voidSale = false;
    bool returnGoods = false;
    bool print = true;
};

// A void only for a sale of this till's open shift with nothing returned, as the records writer
// accepts it; a return while anything is left; a reprint always.
OfferedActions offeredActions(const StoreSaleView& sale, const std::optional<Shift>& openShift);

// The buttons of the offered actions, in the order void, return, print, laid out in a row that
// wraps and ends at the row's end; built again whenever a shift opens or closes.
class SaleActions : public QWidget {
    Q_OBJECT
public:
    SaleActions(Providers& providers, StoreSaleView sale, QWidget* parent = nullptr);

private:
    void rebuild();

    Providers& m_providers;
    StoreSaleView m_sale;
    Subscription m_shiftChanges;
};

} // namespace pos::app
