// The batch picker: the batches of a medicine to choose from, first-to-expire by default.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/pos_services.h"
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

} // namespace pos::app
