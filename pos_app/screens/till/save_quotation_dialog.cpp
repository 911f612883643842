// The save-quotation dialog: asks the customer's name and phone (both optional) before the cart
// is saved as a quotation.
#include "pos_app/screens/till/save_quotation_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/counted_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace pos::app {

SaveQuotationDialog::SaveQuotationDialog(QWidget* owner)
    : ResultDialog(owner, AppLocalizations::of(owner).saveQuotationTitle(), 360)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* name = new CountedField(l.customerNameLabel(), nameLimit, "quotation-customer");
    auto* phone = new CountedField(l.customerPhoneLabel(), phoneLimit, "quotation-phone");
    m_name = name->field();
    m_phone = phone->field();
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Both are optional: Enter in either saves what is typed, as the Save button does.
    onEnter(m_name, [this] { save(); });
    onEnter(m_phone, [this] { save(); });
    content()->addWidget(name);
    content()->addWidget(phone);
    addAction(l.cancel(), "quotation-cancel", false, [this] { reject(); });
    addAction(l.save(), "quotation-save", true, [this] { save(); });
    m_name->setFocus();
}

void SaveQuotationDialog::save()
{
    finish({m_name->text().trimmed(), m_phone->text().trimmed()});
}

} // namespace pos::app
