// The shift page's plain views: the movements as a table or list, counted against expected cash,
// and the entry that folds the full figures away on a phone.
#include "pos_app/screens/shift/shift_views.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/shift/shift_figures.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// Every type other than cashIn counts as cash going out, which decides both the sign and the icon
// of a movement.
bool isCashIn(const CashMovementRow& row)
{
    return core::cashMovementTypeFromName(row.type()) == core::CashMovementType::cashIn;
}

// The reason and, under it, who approved the movement: by name, or by id when the till no longer
// knows them, so an approval can always be traced.
QWidget* reasonCell(const AppLocalizations& l, const CashMovementRow& row,
                    const std::vector<StaffMember>& staff, TextRole role)
{
    auto* cell = new QWidget;
    auto* texts = new QVBoxLayout(cell);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(new ThemedText(QString::fromStdString(row.reason()), role));
    // A movement without an approver shows its reason alone, with no second line.
    if (const auto& approverId = row.approverId()) {
        // Looks the approver up by id. With staff "a1" and "b2", approver "b2" gives that member's
        // name, while "c3" is not found and is shown as "c3".
        const auto member = std::ranges::find(staff, *approverId, &StaffMember::id);
        const std::string name = member == staff.end() ? *approverId : member->name();
        auto* approver =
            new ThemedText(l.approvedBy(QString::fromStdString(name)), TextRole::bodySmall,
                           ColorRef::role(&ColorScheme::onSurfaceVariant));
        approver->setObjectName(QStringLiteral("movement-approver"));
        texts->addWidget(approver);
    }
    return cell;
}

} // namespace

// The direction comes from the type, not from the stored amount: an amount of 500 gives 500 for
// cash in and -500 for cash out. The table and the entries both use this, so a movement reads the
// same in each layout.
std::int64_t signedAmount(const CashMovementRow& row)
{
    return isCashIn(row) ? row.amount() : -row.amount();
}

// Lays all movements out in one grid, so times, reasons and amounts line up across rows. The
// reason column alone takes the spare width; the other two have minimum widths so that short
// contents don't make them collapse.
MovementsTable::MovementsTable(const AppLocalizations& l, const std::vector<CashMovementRow>& rows,
                               const std::vector<StaffMember>& staff, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shift-movements-table"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, 90);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 110);
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    grid->addWidget(new ThemedText(l.columnTime(), TextRole::labelSmall, muted), 0, 0);
    grid->addWidget(new ThemedText(l.reasonLabel(), TextRole::labelSmall, muted), 0, 1);
    grid->addWidget(new ThemedText(l.amountLabel(), TextRole::labelSmall, muted), 0, 2,
                    Qt::AlignTrailing);
    auto* line = new QFrame;
    line->setProperty("variant", QStringLiteral("divider"));
    grid->addWidget(line, 1, 0, 1, 3);
    // Grid row 0 holds the headings and row 1 the divider across all three columns, so the first
    // movement goes into row 2.
    int at = 2;
    for (const CashMovementRow& row : rows) {
        grid->addWidget(numberText(timeOfDay(l, row.occurredAt()), TextRole::bodyMedium), at, 0);
        grid->addWidget(reasonCell(l, row, staff, TextRole::bodyMedium), at, 1);
        grid->addWidget(numberText(formattedAmount(signedAmount(row)), TextRole::titleSmall), at, 2,
                        Qt::AlignTrailing);
        ++at;
    }
}

// One movement for the narrower layouts: an icon for the direction, the reason above the time, and
// the signed amount at the trailing edge. The texts take the spare width, which keeps the amounts
// of successive entries aligned. `compact` halves the vertical margin from 8 to 4.
MovementEntry::MovementEntry(const AppLocalizations& l, const CashMovementRow& row,
                             const std::vector<StaffMember>& staff, bool compact, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("movement-") + QString::fromStdString(row.id()));
    auto* line = new QHBoxLayout(this);
    const int vertical = compact ? 4 : 8;
    line->setContentsMargins(0, vertical, 0, vertical);
    line->setSpacing(16);
    line->addWidget(new ThemedIcon(appIcon(isCashIn(row) ? Icon::cashIn : Icon::cashOut), 24,
                                   ColorRef::role(&ColorScheme::onSurfaceVariant)));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(reasonCell(l, row, staff, TextRole::bodyLarge));
    texts->addWidget(numberText(timeOfDay(l, row.occurredAt()), TextRole::bodyMedium));
    line->addLayout(texts, 1);
    line->addWidget(numberText(formattedAmount(signedAmount(row)), TextRole::titleSmall), 0,
                    Qt::AlignTrailing | Qt::AlignVCenter);
}

// Shows expected, counted and their difference as three rows. The difference is counted minus
// expected, so a shortage is negative: 9550 counted against 10000 expected gives -450. Without a
// counted total, the last two rows show a dash while the expected amount stays visible.
Reconciliation::Reconciliation(const AppLocalizations& l, std::int64_t expected,
                               std::optional<std::int64_t> counted, bool boxed, QWidget* parent)
    : QWidget(parent)
{
    const QString none = QStringLiteral("\u2014");
    std::optional<std::int64_t> difference;
    std::int64_t computed = 0;
    // The builtin returns true when the result doesn't fit in 64 bits. The difference then stays
    // empty and is shown as a dash instead of a wrapped number.
    if (counted && !__builtin_sub_overflow(*counted, expected, &computed))
        difference = computed;
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    rows->addWidget(new Figure(l.shiftExpectedCash(), formattedAmount(expected)));
    auto* countedRow = new Figure(l.zCounted(), counted ? formattedAmount(*counted) : none);
    countedRow->setObjectName(QStringLiteral("reconciliation-counted"));
    rows->addWidget(countedRow);
    auto* differenceRow =
        new Figure(l.zDifference(), difference ? formattedAmount(*difference) : none,
                   difference && *difference != 0);
    differenceRow->setObjectName(QStringLiteral("reconciliation-difference"));
    rows->addWidget(differenceRow);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (!boxed) {
        // On a phone the rows go straight into the outer layout, without the box's background and
        // padding.
        outer->addLayout(rows);
        return;
    }
    auto* box = new RoundedBox(ColorRef::role(&ColorScheme::surfaceContainerHighest), 12);
    box->setObjectName(QStringLiteral("shift-reconciliation"));
    // The rows were filled before they had an owner; setting them as the box's layout makes the
    // figures children of the box.
    box->setLayout(rows);
    rows->setContentsMargins(16, 12, 16, 12);
    outer->addWidget(box);
}

// Pairs a checkable header button with a body it shows or hides. The button's checked state is the
// sole record of being open. The body is added to this widget's layout, so it belongs to the entry
// from then on and is destroyed with it.
ExpandableEntry::ExpandableEntry(const QString& title, bool open, QWidget* body, QWidget* parent)
    : QWidget(parent), m_header(new QPushButton(title)), m_body(body)
{
    m_header->setObjectName(QStringLiteral("expandable-header"));
    m_header->setProperty("variant", QStringLiteral("text"));
    m_header->setCheckable(true);
    m_header->setChecked(open);
    setButtonIcon(m_header, appIcon(Icon::expandMore), m_header->iconSize().width());
    m_body->setVisible(open);
    // Connected after setChecked(), so setting the initial state emits nothing; toggled() reports
    // later changes only. The body has already been switched when listeners hear of it.
    connect(m_header, &QPushButton::toggled, this, [this](bool now) {
        m_body->setVisible(now);
        emit toggled(now);
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_header, 0, Qt::AlignLeading);
    column->addWidget(m_body);
}

bool ExpandableEntry::isOpen() const
{
    return m_header->isChecked();
}

} // namespace pos::app
