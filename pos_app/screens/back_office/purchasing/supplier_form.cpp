// The supplier form.
#include "pos_app/screens/back_office/purchasing/supplier_form.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

namespace pos::app {
namespace {

constexpr const char* termsKey = "payment_terms_days";

// The fields sent as texts, null when left empty.
constexpr std::array textKeys{"name", "contact_name", "phone", "email", "address", "tax_number"};

} // namespace

Form supplierForm(const AppLocalizations& l, const std::optional<Json>& supplier)
{
    const auto initial = [&supplier](const char* key) {
        return supplier ? serverText(memberOf(*supplier, key)) : QString();
    };
    QString terms = initial(termsKey);
    if (terms.isEmpty())
        terms = QStringLiteral("30");
    Form form;
    form.text(QStringLiteral("name"), l.accName(), initial("name"))
        .text(QStringLiteral("contact_name"), l.purContact(), initial("contact_name"))
        .text(QStringLiteral("phone"), l.accPhone(), initial("phone"), TextKind::phone)
        .text(QStringLiteral("email"), l.accEmail(), initial("email"), TextKind::email)
        .text(QStringLiteral("address"), l.purAddress(), initial("address"))
        .text(QStringLiteral("tax_number"), l.purTaxNumber(), initial("tax_number"))
        .wholeNumber(QString::fromLatin1(termsKey), l.accTermsDays(), terms, l.accTermsInvalid(),
                     false);
    return form;
}

Json supplierBody(const FormAnswer& answer)
{
    Json body = Json::object();
    for (const char* key : textKeys) {
        const QString text = answer.texts.at(QString::fromLatin1(key));
        body[key] = text.isEmpty() ? Json() : Json(text.toStdString());
    }
    const QString terms = answer.texts.at(QString::fromLatin1(termsKey));
    body[termsKey] = terms.isEmpty() ? 0 : terms.toInt();
    return body;
}

Write supplierEdit(QWidget* screen, std::optional<Json> supplier)
{
    const auto body = std::make_shared<Json>();
    const std::optional<std::string> id = supplier
        ? std::optional(serverText(memberOf(*supplier, "id")).toStdString())
        : std::nullopt;
    return {.call = [id, body](const ManagerApi& api) -> QCoro::Task<> {
                // An id that cannot be one path segment is refused here, inside the call.
                if (id)
                    co_await api.patchJson(
                        ManagerApi::resourcePath(QStringLiteral("suppliers/"), *id), *body);
                else
                    co_await api.postJson(QStringLiteral("suppliers"), *body);
            },
            .first = [screen, supplier, body]() -> QCoro::Task<bool> {
                const AppLocalizations l = AppLocalizations::of(screen);
                const auto answer = co_await askForm(
                    screen, supplier ? l.catEdit() : l.purNewSupplier(), supplierForm(l, supplier));
                if (!answer)
                    co_return false;
                *body = supplierBody(*answer);
                co_return true;
            }};
}

} // namespace pos::app
