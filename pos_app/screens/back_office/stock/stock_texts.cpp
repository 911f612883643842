// The names and figures of the stock screens.
#include "pos_app/screens/back_office/stock/stock_texts.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"

#include <utility>

namespace pos::app {
namespace {

using Name = QString (AppLocalizations::*)() const;

// Pairs each type's key with the method that names it rather than with a text, so the name comes
// from the AppLocalizations passed in at the time. The row order is the order movementTypes()
// returns; a type without a row gets no chip.
const std::pair<const char*, Name> typeNames[] = {
    {"sale", &AppLocalizations::invMoveSale},
    {"return_restock", &AppLocalizations::invMoveReturn},
    {"waste", &AppLocalizations::opsReasonWaste},
    {"purchase_receive", &AppLocalizations::invMoveReceived},
    {"purchase_return", &AppLocalizations::invMoveToSupplier},
    {"transfer_out", &AppLocalizations::invMoveTransferOut},
    {"transfer_in", &AppLocalizations::invMoveTransferIn},
    {"adjustment", &AppLocalizations::opsAdjustStock},
    {"count_adjustment", &AppLocalizations::invMoveCount},
    {"opening", &AppLocalizations::invMoveOpening},
};

// A reason without a row here is neither listed by adjustmentReasons() nor told apart from "other"
// by name.
const std::pair<const char*, Name> reasonNames[] = {
    {"damaged", &AppLocalizations::opsReasonDamaged},
    {"expired", &AppLocalizations::opsReasonExpired},
    {"theft", &AppLocalizations::opsReasonTheft},
    {"found", &AppLocalizations::opsReasonFound},
    {"correction", &AppLocalizations::opsReasonCorrection},
    {"waste", &AppLocalizations::opsReasonWaste},
    {"other", &AppLocalizations::opsReasonOther},
};

// Taking the array by reference keeps its length N, so the same template serves the ten types and
// the seven reasons.
template <std::size_t N>
QStringList keysOf(const std::pair<const char*, Name> (&names)[N])
{
    QStringList keys;
    for (const auto& [key, name] : names)
        keys << QString::fromLatin1(key);
    return keys;
}

// Null when no row has the key; the comparison is case-sensitive. The loop binds by reference, so
// the returned pointer leads into the static table and stays valid after the return.
template <std::size_t N>
const Name* nameOf(const std::pair<const char*, Name> (&names)[N], const QString& key)
{
    for (const auto& [known, name] : names)
        if (key == QLatin1String(known))
            return &name;
    return nullptr;
}

} // namespace

QString countStatusName(const AppLocalizations& l, const CountStanding& status)
{
    switch (status.status) {
    case CountStatus::counting:
        return l.invCounting();
    case CountStatus::completed:
        return l.accCompleted();
    case CountStatus::cancelled:
        break;
    }
    return l.opsStatusCancelled();
}

QStringList movementTypes()
{
    return keysOf(typeNames);
}

QString movementTypeName(const AppLocalizations& l, const QString& type)
{
    const Name* name = nameOf(typeNames, type);
    // `name` points at a table entry that is itself a pointer to member: one star reads the entry,
    // and `.*` calls it on `l`.
    return name ? (l.**name)() : type;
}

QStringList adjustmentReasons()
{
    return keysOf(reasonNames);
}

QString adjustmentReasonName(const AppLocalizations& l, const QString& reason)
{
    const Name* name = nameOf(reasonNames, reason);
    return name ? (l.**name)() : l.opsReasonOther();
}

QString movedQuantity(const core::Decimal& quantity)
{
    const QString shown = qty(quantity);
    // The sign is read from the formatted text, not from the number, so a zero written as "0"
    // becomes "+0".
    return shown.startsWith(u'-') ? shown : QStringLiteral("+") + shown;
}

QString serverDateTime(QString text)
{
    if (const qsizetype t = text.indexOf(u'T'); t >= 0)
        text[t] = u' ';
    // This cuts the text without converting between time zones. An empty text stays empty, which
    // movementsList checks for before isolating it.
    if (const qsizetype point = text.indexOf(u'.'); point >= 0)
        text.truncate(point);
    return text;
}

} // namespace pos::app
