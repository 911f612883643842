// The supplier payment's form (amount, method, reference) and the write that sends it as one
// payment.
#include "pos_app/screens/back_office/purchasing/supplier_payment.h"

#include "pos_app/l10n/app_localizations.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace pos::app {

// Builds the form for paying a supplier and the write that sends the payment. supplierPayment()
// shows the form from supplierPaymentForm() as its first step, has supplierPaymentOf() turn the
// answer into a payment, and passes that to the call through a shared object. Whether the form
// offers these methods is up to the ask, and the reading side copes with both cases.
std::vector<Choice> supplierPaymentMethods()
{
    std::vector<Choice> methods;
    for (const char* method : {"bank", "cash", "card", "mobile_money"}) {
        const QString key = QString::fromLatin1(method);
        // The replacement works on a copy, so "mobile_money" is shown as "mobile money" while the
        // key keeps the underscore.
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

purchasing_api::SupplierPayment supplierPaymentOf(const std::string& supplierId,
                                                  const FormAnswer& answer)
{
    // The answer holds no "method" when the form did not offer the choice, so it is looked up with
    // find() and its absence means bank; at() would fail here.
    const auto method = answer.texts.find(QStringLiteral("method"));
    return {supplierId, answer.amounts.at(QStringLiteral("amount")),
            method == answer.texts.end() ? std::string("bank") : method->second.toStdString(),
            answer.texts.at(QStringLiteral("reference")).toStdString()};
}

Write supplierPayment(QWidget* screen, SupplierPaymentAsk ask)
{
    // Outlives this function because both lambdas hold it; the first step must fill it before the
    // call sends it.
    const auto payment = std::make_shared<purchasing_api::SupplierPayment>();
    return {.call = [payment](const ManagerApi& api) -> QCoro::Task<> {
                co_await purchasing_api::paySupplier(api, *payment);
            },
            .first = [screen, ask, payment]() -> QCoro::Task<bool> {
                const auto answer = co_await askForm(
                    screen, ask.title, supplierPaymentForm(AppLocalizations::of(screen), ask));
                if (!answer)
                    co_return false;
                *payment = supplierPaymentOf(ask.supplierId, *answer);
                co_return true;
            }};
}

} // namespace pos::app
