// The customer screens' texts.
#include "pos_app/screens/back_office/customers/customer_texts.h"

#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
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

QString moneyInText(std::int64_t amount)
{
    return ltrIsolated(QString::fromStdString(core::formatMoney(amount)));
}

} // namespace pos::app
