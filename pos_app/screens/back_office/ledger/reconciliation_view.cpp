// Draws one reconciliation from its loaded value: heading, figures, a box per ledger line and,
// while in progress, Complete and Discard; a completed one read-only.
#include "pos_app/screens/back_office/ledger/reconciliation_view.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

QString money(std::int64_t amount)
{
    return formattedAmount(amount);
}

QWidget* lineRow(const BankStatementLine& line, bool draft,
                 const BankReconciliationActions& actions)
{
    auto* row = new QWidget;
    auto* across = new QHBoxLayout(row);
    across->setContentsMargins(8, 6, 8, 6);
    across->setSpacing(12);
    auto* box = new QCheckBox;
    const QString key = QStringLiteral("reconcile-line-") + QString::fromStdString(line.id);
    box->setObjectName(key);
    const QString title = RowList::joinedSubtitle({line.entry, line.description});
    box->setAccessibleName(title);
    box->setChecked(line.cleared);
    box->setEnabled(draft);
    if (draft && actions.onMark)
        QObject::connect(
            box, &QCheckBox::clicked, box,
            [line, box, onMark = actions.onMark](bool checked) { onMark(line, box, checked); });
    across->addWidget(box, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleText =
        new ThemedText(RowList::shownFacts({line.entry, line.description}), TextRole::bodyLarge);
    titleText->setObjectName(key + QStringLiteral("-title"));
    titleText->setOwnDirection(true);
    texts->addWidget(titleText);
    ThemedText* date = numberText(line.date, TextRole::bodySmall);
    date->setColor(ColorRef::role(&ColorScheme::onSurfaceVariant));
    texts->addWidget(date);
    across->addLayout(texts, 1);
    ThemedText* amount = numberText(money(line.amount), TextRole::titleSmall);
    amount->setObjectName(key + QStringLiteral("-amount"));
    across->addWidget(amount, 0, Qt::AlignVCenter);
    return row;
}

QWidget* buttonsRow(const AppLocalizations& l, const BankReconciliation& reconciliation,
                    const BankReconciliationActions& actions)
{
    auto* row = new QWidget;
    auto* flow = new FlowLayout(8, 8, false, row);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* complete = themedButton(QStringLiteral("reconcile-complete"),
                                  l.accCompleteReconciliation(), ButtonLook::filled);
    complete->setEnabled(reconciliation.difference() == 0);
    QObject::connect(complete, &QPushButton::clicked, complete,
                     [complete, onComplete = actions.onComplete] {
                         if (onComplete)
                             onComplete(complete);
                     });
    auto* discard =
        themedButton(QStringLiteral("reconcile-discard"), l.accDiscard(), ButtonLook::outlined);
    QObject::connect(discard, &QPushButton::clicked, discard,
                     [discard, onDiscard = actions.onDiscard] {
                         if (onDiscard)
                             onDiscard(discard);
                     });
    flow->addWidget(complete);
    flow->addWidget(discard);
    return row;
}

} // namespace

QWidget* reconciliationView(const AppLocalizations& l, const BankReconciliation& reconciliation,
                            const BankReconciliationActions& actions)
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* heading = new ThemedText(
        RowList::shownFacts({reconciliation.account, ltrIsolated(reconciliation.statementDate)}),
        TextRole::titleMedium);
    heading->setObjectName(QStringLiteral("reconcile-heading"));
    column->addWidget(heading);
    auto* figures = new ThemedText(
        l.accReconcileFigures({.statement = ltrIsolated(money(reconciliation.statementBalance)),
                               .ticked = ltrIsolated(money(reconciliation.clearedBalance)),
                               .difference = ltrIsolated(money(reconciliation.difference()))}),
        TextRole::bodyLarge);
    figures->setObjectName(QStringLiteral("reconcile-figures"));
    figures->setMaxLines(0);
    column->addWidget(figures);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    for (const BankStatementLine& line : reconciliation.lines)
        lines->addWidget(lineRow(line, reconciliation.draft, actions));
    column->addLayout(lines);
    if (reconciliation.draft) {
        column->addWidget(buttonsRow(l, reconciliation, actions));
    } else {
        auto* done = new ThemedText(l.accReconciled(), TextRole::bodyLarge);
        done->setObjectName(QStringLiteral("reconcile-done"));
        column->addWidget(done);
    }
    return view;
}

} // namespace pos::app
