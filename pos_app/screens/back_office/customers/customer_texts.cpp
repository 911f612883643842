// The customer screens' texts.
#include "pos_app/screens/back_office/customers/customer_texts.h"

#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/minor_units.h"
#include "pos_core/money.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace pos::app {

QString contactLine(const Json& customer)
{
    // A phone number and an address read left to right, also in a right-to-left sentence.
    QStringList parts;
    for (const char* key : {"phone", "email"})
        if (const QString part = serverText(memberOf(customer, key)).trimmed(); !part.isEmpty())
            parts << ltrIsolated(part);
    return parts.join(u' ');
}

QString moneyText(const Json& amount)
{
    const auto minor = minorUnits(amount);
    return minor ? QString::fromStdString(core::formatMoney(*minor)) : serverText(amount);
}

QString moneyInText(const Json& amount)
{
    return ltrIsolated(moneyText(amount));
}

} // namespace pos::app
