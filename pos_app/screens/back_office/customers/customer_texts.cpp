// The customer screens' texts.
#include "pos_app/screens/back_office/customers/customer_texts.h"

#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/minor_units.h"
#include "pos_core/money.h"

#include <nlohmann/json.hpp>

namespace pos::app {

QString contactLine(const Json& customer)
{
    if (!customer.is_object())
        return {};
    return (serverText(customer.value("phone", Json())) + u' ' +
            serverText(customer.value("email", Json())))
        .trimmed();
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
