// Makes the rows of a shift's running figures: all eight on the shift screen, the sales and cash
// ones in the Z report summary.
#include "pos_app/screens/shift/shift_figures.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_core/money.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <array>

namespace pos::app {

// Turns a shift summary into labelled rows. The function makes the row for one figure, and the
// widget calls it for all eight in a fixed order, laid out as one column or as a grid of two. Each
// row is created without a parent, so the caller has to put it into a layout or otherwise own it.
Figure* shiftFigure(const AppLocalizations& l, ShiftFigure figure,
                    const core::ShiftSummary& summary, int labelShare)
{
    const auto row = [labelShare](const QString& label, const QString& value) {
        return new Figure(label, value, false, labelShare);
    };
    switch (figure) {
    case ShiftFigure::openingCash:
        return row(l.shiftOpeningCash(), formattedAmount(summary.openingCash));
    case ShiftFigure::sales:
        return row(l.shiftSales(), QString::number(summary.saleCount));
    case ShiftFigure::netSales:
        return row(l.shiftNetSales(), formattedAmount(summary.netSales));
    case ShiftFigure::returns:
        // The summary's total is negated for display only: a return total of 500 is formatted as
        // -500. Voids and cash out are treated the same way.
        return row(l.shiftReturns(summary.returnCount), formattedAmount(-summary.returnTotal));
    case ShiftFigure::voids:
        return row(l.shiftVoids(summary.voidCount), formattedAmount(-summary.voidTotal));
    case ShiftFigure::cashIn:
        return row(l.shiftCashIn(), formattedAmount(summary.cashIn));
    case ShiftFigure::cashOut:
        return row(l.shiftCashOut(), formattedAmount(-summary.cashOut));
    case ShiftFigure::expectedCash:
        return row(l.shiftExpectedCash(), formattedAmount(summary.expectedCash));
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    return nullptr;
}

ShiftFigures::ShiftFigures(const AppLocalizations& l, const core::ShiftSummary& summary, bool wide,
                           QWidget* parent)
    : QWidget(parent)
{
    // This order is what the reader sees in both layouts, so a figure is moved by moving it here.
    constexpr std::array all = {
        ShiftFigure::openingCash, ShiftFigure::sales,        ShiftFigure::netSales,
        ShiftFigure::returns,     ShiftFigure::voids,        ShiftFigure::cashIn,
        ShiftFigure::cashOut,     ShiftFigure::expectedCash,
    };
    if (!wide) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const ShiftFigure figure : all)
            column->addWidget(shiftFigure(l, figure, summary));
        return;
    }
    setObjectName(QStringLiteral("shift-figures-grid"));
    // The index gives the cell: cash in, at index 5, lands in row 5 / 2 = 2 and column 5 % 2 = 1.
    // Eight figures fill four rows.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(0);
    // Equal stretch keeps both columns sharing the spare width evenly.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Read across, then down: the order stays the same as in one column.
    for (std::size_t i = 0; i < all.size(); ++i)
        grid->addWidget(shiftFigure(l, all[i], summary, 3), static_cast<int>(i / 2),
                        static_cast<int>(i % 2));
}

} // namespace pos::app
