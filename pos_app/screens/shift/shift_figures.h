// The running figures of a shift, as rows: the shift screen shows all eight, the Z report
// summary the sales and cash ones.
#pragma once

#include "pos_core/shifts.h"

#include <QString>
#include <QWidget>

#include <cstdint>

namespace pos::app {

class AppLocalizations;
class Figure;

enum class ShiftFigure {
    openingCash,
    sales,
    netSales,
    returns,
    voids,
    cashIn,
    cashOut,
    expectedCash,
};

// One figure of the summary; returns, voids and cash out are shown as negative amounts.
Figure* shiftFigure(const AppLocalizations& l, ShiftFigure figure,
                    const core::ShiftSummary& summary, int labelShare = 1);

// All eight figures in order: one column, or on a wide page two columns of equal width (keyed
// "shift-figures-grid") with the labels taking three shares.
class ShiftFigures : public QWidget {
    Q_OBJECT
public:
    ShiftFigures(const AppLocalizations& l, const core::ShiftSummary& summary, bool wide,
                 QWidget* parent = nullptr);
};

} // namespace pos::app
