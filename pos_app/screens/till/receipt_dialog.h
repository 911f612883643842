// The end of every sale: the drawer and the automatic print, then the receipt on screen, from
// which the cashier prints (or prints again) and goes on to the next sale.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/pos_services.h"

#include <string>

class QPushButton;

namespace pos::app {

class Providers;
struct SaleReceiptRecord;

// Shows a recorded sale as stored, loaded once when it opens; no result.
class ReceiptDialog : public ScreenDialog {
    Q_OBJECT
public:
    ReceiptDialog(QWidget* owner, Providers& providers, std::string saleId, bool wasPrinted);

    // Shows the dialog and waits until it is closed.
    DialogClosed run() { return shownUntilClosed(); }

private:
    static QCoro::Task<> load(QPointer<ReceiptDialog> dialog, Providers& providers,
                              std::string saleId);
    void fill(const SaleReceiptRecord& receipt);
    QCoro::Task<> print();

    Providers& m_providers;
    std::string m_saleId;
    // A print of this receipt exists (or may: a failed print counts), so the next is a copy.
    bool m_printed;
    QWidget* m_loading;
    QPushButton* m_print;
    QPushButton* m_newSale;
};

// Opens the drawer when cash was taken and prints when automatic printing is on, whether or not
// `owner` is still there; then, while it is, shows the receipt until it is closed. Never throws:
// the sale is recorded, and nothing here may make it look otherwise.
QCoro::Task<> showSaleReceipt(QWidget* owner, Providers& providers, CompletedSale sale);

} // namespace pos::app
