// Asks for a new ledger account in a dialog: code, name, type and kind; it answers the typed
// account, or nothing when cancelled.
#include "pos_app/screens/back_office/ledger/account_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/ledger/account_kind_label.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/screen_dialog.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Code and name are typed, type and kind are chosen from two boxes, and the type box decides what
// the kind box offers. Save or Enter in a text field ends the dialog with all four values; nothing
// is checked here.
class NewAccountDialog : public ResultDialog<NewAccount> {
public:
    explicit NewAccountDialog(QWidget* owner)
        : ResultDialog(owner, AppLocalizations::of(owner).accAddAccount(), 400)
    {
        const AppLocalizations l = AppLocalizations::of(owner);
        m_code = new FormField(l.accCode(), QStringLiteral("account-code"));
        m_name = new FormField(l.accName(), QStringLiteral("account-name"));
        m_type = comboBox(QStringLiteral("account-type"), l.accType());
        // Each item shows the translated name and carries the type's word as its data. Only the
        // data is read back, so the choice does not depend on the language.
        for (const AccountType& type : accountTypes())
            m_type->addItem(accountTypeName(l, type.accountClass),
                            QString::fromStdString(type.word));
        m_kind = comboBox(QStringLiteral("account-kind"), l.accKind());
        // Chosen before the signal is connected, so the kinds are filled once, by the direct call
        // below. Without that call the kind box would stay empty until the type was changed.
        m_type->setCurrentIndex(m_type->findData(QStringLiteral("expense")));
        offerKinds();
        connect(m_type, &QComboBox::currentIndexChanged, this, [this] { offerKinds(); });
        for (FormField* field : {m_code, m_name}) {
            content()->addWidget(field);
            connect(field, &FormField::submitted, this, [this] { save(); });
        }
        content()->addWidget(captioned(l.accType(), m_type));
        content()->addWidget(captioned(l.accKind(), m_kind));
        addAction(l.cancel(), "form-cancel", false, [this] { reject(); });
        addAction(l.accSave(), "form-save", true, [this] { save(); });
    }

private:
    static QComboBox* comboBox(const QString& key, const QString& label)
    {
        auto* box = new QComboBox;
        box->setObjectName(key);
        box->setAccessibleName(label);
        return box;
    }

    void offerKinds()
    {
        // The old kinds must go first, or those of the former type would stay on offer. A kind
        // such as "cost_of_sales" is shown as "cost of sales" but keeps its underscores in the
        // data, which is what save() sends on.
        m_kind->clear();
        for (const std::string& kind : kindsOf(m_type->currentData().toString().toStdString()))
            m_kind->addItem(kindLabel(kind), QString::fromStdString(kind));
        m_kind->setCurrentIndex(0);
    }

    void save()
    {
        // The order must follow the fields of NewAccount: code, name, type, kind. Code and name
        // share one type, as do type and kind, so a swap within either pair would still compile.
        finish({m_code->text().trimmed(), m_name->text().trimmed(),
                m_type->currentData().toString().toStdString(),
                m_kind->currentData().toString().toStdString()});
    }

    FormField* m_code;
    FormField* m_name;
    QComboBox* m_type;
    QComboBox* m_kind;
};

} // namespace

QCoro::Task<std::optional<NewAccount>> askNewAccount(QWidget* owner)
{
    co_return co_await (new NewAccountDialog(owner))->run();
}

} // namespace pos::app
