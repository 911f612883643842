// Paying a supplier.
#include "pos_app/screens/back_office/purchasing/supplier_payment.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/disabled_while_running.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/state/manager_error_message.h"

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

QCoro::Task<PaymentOutcome> paySupplier(QWidget* screen, Providers& providers,
                                        SupplierPaymentAsk ask, QWidget* trigger)
{
    const QPointer<QWidget> self(screen);
    const DisabledWhileRunning held(trigger);
    const auto answer =
        co_await askForm(screen, ask.title, supplierPaymentForm(AppLocalizations::of(screen), ask));
    if (!answer || !self)
        co_return PaymentOutcome::cancelled;
    const Json body = supplierPaymentBody(ask.supplierId, *answer);
    auto unanswered = std::make_shared<bool>(false);
    const bool paid = co_await runCall(
        screen, providers, [body, unanswered](const ManagerApi& api) -> QCoro::Task<> {
            try {
                co_await api.postJson(QStringLiteral("supplier-payments"), body);
            } catch (...) {
                *unanswered = managerFailureOf(std::current_exception()) == ManagerFailure::offline;
                throw;
            }
        });
    if (paid)
        co_return PaymentOutcome::paid;
    co_return *unanswered ? PaymentOutcome::unanswered : PaymentOutcome::refused;
}

} // namespace pos::app
