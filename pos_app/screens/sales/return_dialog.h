// Taking goods back from a sale of the store, wholly or in part, and refunding them by one
// method; a refund above the store's limit needs someone who may approve it.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/pos_state.h"

#include <QPointer>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace pos::app {

class AppLocalizations;
class ErrorText;
class Providers;
class TotalRow;

// What the typed quantities ask for; none when any text is not a quantity.
using ReturnRequests = std::optional<std::vector<ReturnRequest>>;

// The quantity texts by line number, each trimmed, matched as digits with up to three decimals
// ("." whatever the language), and skipped when empty or zero.
ReturnRequests returnRequests(const StoreSaleView& sale,
                              const std::map<std::int64_t, QString>& quantities,
                              const std::map<std::int64_t, bool>& restock);

struct ReturnPreview {
    std::optional<std::int64_t> total; // none when the request cannot be made
    std::optional<QString> message;
};

// The refund the requests would give, each line's share taken from a fresh return state of the
// line; a quantity beyond what is left gives its message instead.
ReturnPreview previewReturn(const AppLocalizations& l, const StoreSaleView& sale,
                            const ReturnRequests& requests);

class ReturnDialog : public ScreenDialog {
    Q_OBJECT
public:
    ReturnDialog(QWidget* owner, Providers& providers, StoreSaleView sale);

    // Shows the dialog; it deletes itself once closed.
    void openModal() { shownUntilClosed(); }

private:
    ReturnRequests requests() const;
    void showPreview();
    QCoro::Task<> complete();
    QWidget* lineRow(const ReturnableLine& line);
    QWidget* methodChoice();

    Providers& m_providers;
    StoreSaleView m_sale;
    // The page the dialog was opened from: it hears how the return went after the dialog is gone.
    QPointer<QWidget> m_page;
    std::map<std::int64_t, QLineEdit*> m_quantities;
    std::map<std::int64_t, bool> m_restock;
    QLineEdit* m_reason;
    std::string m_method = "cash";
    TotalRow* m_total;
    ErrorText* m_error;
};

} // namespace pos::app
