// The Z report of a closed shift on screen: its sales and cash figures for the window's layout,
// and a print button that prints it as often as asked.
#include "pos_app/screens/shift/z_report_summary.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/common/titled_group.h"
#include "pos_app/screens/shift/shift_figures.h"
#include "pos_app/screens/till/screen_printing.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QBoxLayout>
#include <QPushButton>

namespace pos::app {

// The constructor lays down an empty column only; arrange fills it for the window's layout. The
// shift is kept as a member because both arrange and print read it, so screen and paper show the
// same report.
ZReportSummary::ZReportSummary(Providers& providers, ClosedShift shift, QWidget* parent)
    : AdaptiveView(providers, parent), m_shift(std::move(shift))
{
    setObjectName(QStringLiteral("z-report-summary"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

// Builds the whole content anew for the given layout instead of moving widgets about. The old
// content is retired before m_content points at its successor; afterwards nothing here could reach
// it.
void ZReportSummary::arrange(const WindowLayout& till)
{
    retire(m_content);
    m_content = new QWidget;
    layout()->addWidget(m_content);

    const AppLocalizations l = AppLocalizations::of(this);
    const core::ZReport& report = m_shift.report;
    const bool phone = till.layout == SellLayout::phone;
    const bool cards = till.layout == SellLayout::tablet;

    auto* sales = new TitledGroup(l.navSales(), TextRole::labelLarge, cards);
    sales->setObjectName(QStringLiteral("z-sales"));
    for (const ShiftFigure figure :
         {ShiftFigure::sales, ShiftFigure::netSales, ShiftFigure::returns, ShiftFigure::voids})
        sales->add(shiftFigure(l, figure, report.summary));

    auto* cash = new TitledGroup(l.methodCash(), TextRole::labelLarge, cards);
    cash->setObjectName(QStringLiteral("z-cash"));
    for (const ShiftFigure figure : {ShiftFigure::openingCash, ShiftFigure::cashIn,
                                     ShiftFigure::cashOut, ShiftFigure::expectedCash})
        cash->add(shiftFigure(l, figure, report.summary));
    cash->add(new Figure(l.zCounted(), formattedAmount(report.countedCash)));
    // Any variance other than 0 sets the flag, so a surplus is marked just as a shortage is.
    auto* difference =
        new Figure(l.zDifference(), formattedAmount(report.variance), report.variance != 0);
    difference->setObjectName(QStringLiteral("z-difference"));
    if (phone)
        difference->setLabelRole(TextRole::titleMedium);
    cash->add(difference);

    const bool desktop = till.layout == SellLayout::desktop;
    QPushButton* print = themedButton(QStringLiteral("z-print"), l.printReceipt(),
                                      desktop ? ButtonLook::text : ButtonLook::outlined);
    setButtonIcon(print, Icon::printer);
    if (!desktop)
        print->setMinimumHeight(48);
    // The local button hides the method of the same name, hence the explicit this->print().
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });

    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new ThemedText(l.zReportTitle(QString::fromStdString(m_shift.number)),
                                     TextRole::titleMedium));
    // The groups share the width equally when it is expanded; the phone layout stacks them at any
    // width.
    if (till.width == LayoutClass::expanded && !phone) {
        auto* side = new QHBoxLayout;
        side->setSpacing(16);
        side->addWidget(sales, 1, Qt::AlignTop);
        side->addWidget(cash, 1, Qt::AlignTop);
        column->addLayout(side);
    } else {
        column->addWidget(sales);
        column->addWidget(cash);
    }
    // An empty alignment lets the button fill the column's width; on the desktop it keeps its own
    // width at the leading edge.
    column->addWidget(print, 0, desktop ? Qt::AlignLeading : Qt::Alignment());
    column->addStretch(1);
    // A child added to a parent already on screen starts hidden, so content rebuilt later has to
    // be shown explicitly.
    m_content->show();
}

// The shift moves into a request held in the coroutine's frame, so the document lives until
// printing has ended, even if the summary that asked is gone by then.
QCoro::Task<> printZReport(QWidget* owner, Providers& providers, ClosedShift shift, bool automatic)
{
    const PrintRequest request = ZReportDocument{std::move(shift)};
    if (automatic)
        co_await afterCashDocument(owner, providers, false, request);
    else
        co_await printDocument(owner, providers, request);
}

void ZReportSummary::print()
{
    startTask(this, providers(), printZReport(this, providers(), m_shift, false));
}

} // namespace pos::app
