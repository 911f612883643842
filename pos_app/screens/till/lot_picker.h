// Every product enters the cart through addToCart, so a lot-tracked medicine always gets a batch;
// the batch picker chooses one, first-to-expire by default.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/scanned_cart_line.h"
#include "pos_core/cart.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QPushButton;

namespace pos::app {

class AppLocalizations;
class Providers;

core::LineLot asLineLot(const LotOption& lot);

// "Batch <number> · expires <date>", or the no-longer-listed text for a batch without number.
QString lotLabel(const AppLocalizations& l, const core::LineLot& lot);

class LotPickerDialog : public ResultDialog<LotOption> {
    Q_OBJECT
public:
    // `lots` is never empty and comes first-to-expire; the current lot is preselected when it
    // is still among them, else the first.
    LotPickerDialog(QWidget* owner, const QString& productName, std::vector<LotOption> lots,
                    const std::optional<std::string>& currentLotId = std::nullopt);

    std::size_t selected() const { return m_selected; }

private:
    void select(std::size_t index);

    std::vector<LotOption> m_lots;
    std::size_t m_selected = 0;
    QButtonGroup* m_marks;
};

QCoro::Task<std::optional<LotOption>>
chooseLot(QWidget* owner, const QString& productName, std::vector<LotOption> lots,
          const std::optional<std::string>& currentLotId = std::nullopt);

// Adds the item, with a chosen batch when it is a lot-tracked medicine. Gives the refusal's
// text when the pharmacy rules refuse it; cancelling the picker adds nothing.
QCoro::Task<std::optional<QString>> addToCart(QWidget* owner, Providers& providers,
                                              core::CartItem item);

// Adds a scanned line as addToCart adds an item, with the pharmacy rules' answer read with the
// line where the scan could (else asking them here). The line must be there.
QCoro::Task<std::optional<QString>> addScannedToCart(QWidget* owner, Providers& providers,
                                                     ScannedCartLine scanned);

// Lets the cashier choose another batch for a cart line; quantity and discount stay.
QCoro::Task<std::optional<QString>> changeLot(QWidget* owner, Providers& providers,
                                              std::size_t lineIndex);

} // namespace pos::app
