// Paying a supplier.
#include "pos_app/screens/back_office/purchasing/supplier_payment.h"

#include "pos_app/l10n/app_localizations.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QWidget>

#include <memory>

namespace pos::app {

std::vector<Choice> supplierPaymentMethods()
{
    std::vector<Choice> methods;
    for (const char* method : {"bank", "cash", "card", "mobile_money"}) {
        const QString key = QString::fromLatin1(method);
        methods.push_back({key, QString(key).replace(u'_', u' ')});
    }
    return methods;
}

Form supplierPaymentForm(const AppLocalizations& l, const SupplierPaymentAsk& ask)
{
    Form form;
    form.named(ask.formName).amount(QStringLiteral("amount"), l.accAmount(), ask.owed);
    if (ask.methodChosen)
        form.choice(QStringLiteral("method"), l.accMethod(), supplierPaymentMethods(),
                    QStringLiteral("bank"));
    form.text(QStringLiteral("reference"), l.accReference());
    return form;
}

Json supplierPaymentBody(const std::string& supplierId, const FormAnswer& answer)
{
    const auto method = answer.texts.find(QStringLiteral("method"));
    const QString reference = answer.texts.at(QStringLiteral("reference"));
    return {{"supplier_id", supplierId},
            {"amount", answer.amounts.at(QStringLiteral("amount"))},
            {"method",
             method == answer.texts.end() ? std::string("bank") : method->second.toStdString()},
            {"reference", reference.isEmpty() ? Json() : Json(reference.toStdString())}};
}

Write supplierPayment(QWidget* screen, SupplierPaymentAsk ask)
{
    const auto body = std::make_shared<Json>();
    return {.call = [body](const ManagerApi& api) -> QCoro::Task<> {
                co_await api.postJson(QStringLiteral("supplier-payments"), *body);
            },
            .first = [screen, ask, body]() -> QCoro::Task<bool> {
                const auto answer = co_await askForm(
                    screen, ask.title, supplierPaymentForm(AppLocalizations::of(screen), ask));
                if (!answer)
                    co_return false;
                *body = supplierPaymentBody(ask.supplierId, *answer);
                co_return true;
            }};
}

} // namespace pos::app
