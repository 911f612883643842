// The supplier form as a form dialog's fields, filled from the supplier being changed, and the
// write that sends its answer as a new or changed supplier.
#include "pos_app/screens/back_office/purchasing/supplier_form.h"

#include "pos_app/l10n/app_localizations.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace pos::app {
namespace {

// Asks for a supplier's details and sends them as a new supplier or as a change to an existing
// one. supplierEdit() ties the steps together: its first step shows the form built by
// supplierForm(), supplierFields() turns the answer into the request's fields, and the call sends
// them. The two steps share one fields object, so the form has to be answered before the call
// runs.
constexpr const char* termsKey = "payment_terms_days";

QString shown(const std::optional<std::string>& fact)
{
    return fact ? QString::fromStdString(*fact) : QString();
}

} // namespace

Form supplierForm(const AppLocalizations& l, const std::optional<Supplier>& supplier)
{
    // `none` has to outlive the reference below, which binds to it when there is no supplier to
    // change.
    const Supplier none;
    const Supplier& shownSupplier = supplier ? *supplier : none;
    // A supplier without terms gets 30 here just as a new one does, while stored terms of 0 are
    // kept and shown as "0", since the test is for presence and not for the value.
    const QString terms = shownSupplier.paymentTermsDays
        ? QString::number(*shownSupplier.paymentTermsDays)
        : QStringLiteral("30");
    Form form;
    form.text(QStringLiteral("name"), l.accName(), QString::fromStdString(shownSupplier.name))
        .text(QStringLiteral("contact_name"), l.purContact(), shown(shownSupplier.contactName))
        .text(QStringLiteral("phone"), l.accPhone(), shown(shownSupplier.phone), TextKind::phone)
        .text(QStringLiteral("email"), l.accEmail(), shown(shownSupplier.email), TextKind::email)
        .text(QStringLiteral("address"), l.purAddress(), shown(shownSupplier.address))
        .text(QStringLiteral("tax_number"), l.purTaxNumber(), shown(shownSupplier.taxNumber))
        .wholeNumber(QString::fromLatin1(termsKey), l.accTermsDays(), terms, l.accTermsInvalid(),
                     false);
    return form;
}

// Reads the answer under the same keys supplierForm() gives its fields; at() has no fallback for a
// missing key, so a key renamed in one place must be renamed in the other. The values are listed
// by position and must follow the member order of SupplierFields.
purchasing_api::SupplierFields supplierFields(const FormAnswer& answer)
{
    const auto text = [&answer](const char* key) {
        return answer.texts.at(QString::fromLatin1(key)).toStdString();
    };
    const QString terms = answer.texts.at(QString::fromLatin1(termsKey));
    return {text("name"),
            text("contact_name"),
            text("phone"),
            text("email"),
            text("address"),
            text("tax_number"),
            terms.isEmpty() ? 0 : terms.toInt()};
}

Write supplierEdit(QWidget* screen, std::optional<Supplier> supplier)
{
    // Shared by both lambdas: the first step fills it and the call reads it later, after this
    // function has returned.
    const auto fields = std::make_shared<purchasing_api::SupplierFields>();
    const std::optional<std::string> id = supplier ? std::optional(supplier->id) : std::nullopt;
    return {.call = [id, fields](const ManagerApi& api) -> QCoro::Task<> {
                // An id that cannot be one path segment is refused here, inside the call.
                if (id)
                    co_await purchasing_api::editSupplier(api, *id, *fields);
                else
                    co_await purchasing_api::addSupplier(api, *fields);
            },
            .first = [screen, supplier, fields]() -> QCoro::Task<bool> {
                const AppLocalizations l = AppLocalizations::of(screen);
                const auto answer = co_await askForm(
                    screen, supplier ? l.catEdit() : l.purNewSupplier(), supplierForm(l, supplier));
                // A dismissed form answers false and leaves the shared fields untouched.
                if (!answer)
                    co_return false;
                *fields = supplierFields(*answer);
                co_return true;
            }};
}

} // namespace pos::app
