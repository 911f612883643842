// Filtering and describing the open quotations.
#include "pos_app/screens/quotations/quotation_list.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/till_text.h"

#include <nlohmann/json.hpp>

namespace pos::app {

bool quotationExpired(const QuotationView& quotation, const core::CalendarDate& today)
{
    return core::CalendarDate::parse(quotationText(quotation, "valid_until").toStdString())
        .isBefore(today);
}

std::optional<QString> quotationOptionalText(const QuotationView& quotation, const char* key)
{
    const auto found = quotation.document.find(key);
    if (found == quotation.document.end() || !found->is_string())
        return std::nullopt;
    QString text = QString::fromStdString(found->get<std::string>());
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

QString quotationText(const QuotationView& quotation, const char* key)
{
    return quotationOptionalText(quotation, key).value_or(QString());
}

std::vector<QuotationView> filteredQuotations(const std::vector<QuotationView>& quotations,
                                              const QString& search, QuotationStatus status,
                                              const core::CalendarDate& today)
{
    const QString query = search.trimmed().toLower();
    std::vector<QuotationView> passed;
    for (const QuotationView& quotation : quotations) {
        if (!query.isEmpty()) {
            const auto customer = quotationOptionalText(quotation, "customer_name");
            if (!quotationText(quotation, "number").toLower().contains(query) &&
                !(customer && customer->toLower().contains(query)))
                continue;
        }
        if (status != QuotationStatus::all &&
            quotationExpired(quotation, today) != (status == QuotationStatus::expired))
            continue;
        passed.push_back(quotation);
    }
    return passed;
}

QString quotationValidity(const AppLocalizations& l, const QuotationView& quotation,
                          const core::CalendarDate& today)
{
    if (quotationExpired(quotation, today))
        return l.quotationExpired();
    return l.quotationValidUntil(ltrIsolated(quotationText(quotation, "valid_until")));
}

QString quotationSubtitle(const AppLocalizations& l, const QuotationView& quotation,
                          const core::CalendarDate& today)
{
    const QString validity = quotationValidity(l, quotation, today);
    const auto customer = quotationOptionalText(quotation, "customer_name");
    return customer ? nameIsolated(*customer) + QStringLiteral(" · ") + validity : validity;
}

} // namespace pos::app
