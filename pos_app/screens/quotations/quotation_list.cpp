// Filtering and describing the open quotations.
#include "pos_app/screens/quotations/quotation_list.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/text_formats.h"

namespace pos::app {

// Picks the quotations that match a search and a status, and turns stored values into the text
// shown for them. Expiry is decided here alone: the filter and the validity text both ask this
// function, so a quotation and its label agree when given the same day. The functions keep no
// state and leave their input unchanged.
bool quotationExpired(const QuotationView& quotation, const core::CalendarDate& today)
{
    const auto& day = quotation.shown.validUntil;
    return day && day->isBefore(today);
}

QString unreadQuotationValue()
{
    return QStringLiteral("\u2014");
}

QString quotationNumber(const QuotationView& quotation)
{
    return QString::fromStdString(quotation.shown.number);
}

std::optional<QString> quotationCustomer(const QuotationView& quotation)
{
    const auto& name = quotation.shown.customerName;
    return name ? std::optional(QString::fromStdString(*name)) : std::nullopt;
}

QString quotationValidUntil(const QuotationView& quotation)
{
    const auto& day = quotation.shown.validUntil;
    return day ? QString::fromStdString(day->toString()) : unreadQuotationValue();
}

std::vector<QuotationView> filteredQuotations(const std::vector<QuotationView>& quotations,
                                              const QString& search, QuotationStatus status,
                                              const core::CalendarDate& today)
{
    const QString query = search.trimmed().toLower();
    std::vector<QuotationView> passed;
    for (const QuotationView& quotation : quotations) {
        // A blank search skips this test, so the status alone decides.
        if (!query.isEmpty()) {
            const auto customer = quotationCustomer(quotation);
            // A quotation without a customer name can only match by its number.
            if (!quotationNumber(quotation).toLower().contains(query) &&
                !(customer && customer->toLower().contains(query)))
                continue;
        }
        // Expiry has to equal what the status asks for. With the valid status, an expired
        // quotation compares true with false and is left out; one whose day is missing counts as
        // valid.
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
    return l.quotationValidUntil(ltrIsolated(quotationValidUntil(quotation)));
}

QString quotationSubtitle(const AppLocalizations& l, const QuotationView& quotation,
                          const core::CalendarDate& today)
{
    const QString validity = quotationValidity(l, quotation, today);
    const auto customer = quotationCustomer(quotation);
    // The name is isolated so that its writing direction does not disturb the separator and the
    // validity after it.
    return customer ? nameIsolated(*customer) + QStringLiteral(" · ") + validity : validity;
}

} // namespace pos::app
