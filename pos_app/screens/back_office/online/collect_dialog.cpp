// Asks how a delivered order was paid, and for cash how much was given, and turns the answer
// into what the server records as the collection.
#include "pos_app/screens/back_office/online/collect_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/online/order_texts.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/screen_dialog.h"
#include "pos_core/payments.h"

#include <QComboBox>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// Asks for the method and amount of a payment on delivery and turns the answer into the record
// sent to the server. The dialog checks the amount only for cash and finishes with a Collection,
// whose given amount stays empty for other methods. collectionOf() then joins that answer with the
// record id and the order's total. Amounts are whole numbers of minor units; text is turned into
// them by typedMoney().
constexpr int dialogWidth = 400;

class CollectDialog : public ResultDialog<Collection> {
public:
    CollectDialog(QWidget* owner, std::int64_t total)
        : ResultDialog(owner, AppLocalizations::of(owner).opsCollect(), dialogWidth),
          m_l(AppLocalizations::of(owner))
    {
        m_method = new QComboBox;
        m_method->setObjectName(QStringLiteral("collect-method"));
        m_method->setAccessibleName(m_l.accMethod());
        for (const QString& method : collectionMethods())
            m_method->addItem(methodLabel(method), method);
        m_amount = new FormField(m_l.opsTendered(), QStringLiteral("collect-amount"),
                                 [this](const QString& text) { return refusal(text); });
        // Prefilled so that confirming at once means the exact total was handed over.
        m_amount->setText(fromMinorText(total));
        m_amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_amount->edit()->setLayoutDirection(Qt::LeftToRight);
        // Connected only after the methods are added and m_amount exists: the first addItem()
        // already changes the current index, and methodChosen() would then use a pointer not yet
        // set.
        connect(m_method, &QComboBox::currentIndexChanged, this, [this] { methodChosen(); });
        onEnter(m_amount->edit(), [this] { confirm(); });
        content()->addWidget(captioned(m_l.accMethod(), m_method));
        content()->addWidget(m_amount);
        addAction(m_l.cancel(), "collect-cancel", false, [this] { reject(); });
        addAction(m_l.accConfirm(), "collect-save", true, [this] { confirm(); });
    }

private:
    QString method() const { return m_method->currentData().toString(); }
    bool cash() const { return core::isCash(method().toStdString()); }

    // The text stays when the method changes; only its meaning does.
    void methodChosen()
    {
        m_amount->setLabel(cash() ? m_l.opsTendered() : m_l.accAmount());
        // Checked again only when an error is showing: a switch from cash to card clears it, while
        // an untouched field gets no error just from a change of method.
        if (m_amount->error())
            m_amount->validate();
    }

    std::optional<QString> refusal(const QString& text) const
    {
        // Only cash reads the text; for other methods anything in the field passes, since
        // confirm() drops it.
        if (cash() && !typedMoney(text))
            return m_l.amountInvalid();
        return std::nullopt;
    }

    void confirm()
    {
        if (!m_amount->validate()) {
            m_amount->edit()->setFocus();
            return;
        }
        finish({method(), cash() ? typedMoney(m_amount->text()) : std::nullopt});
    }

    AppLocalizations m_l;
    QComboBox* m_method;
    FormField* m_amount;
};

} // namespace

ResultDialog<Collection>* makeCollectDialog(QWidget* owner, std::int64_t total)
{
    return new CollectDialog(owner, total);
}

QCoro::Task<std::optional<Collection>> askCollection(QWidget* owner, std::int64_t total)
{
    return makeCollectDialog(owner, total)->run();
}

online_api::Collection collectionOf(const std::string& id, const Collection& collection,
                                    std::int64_t total)
{
    online_api::Collection taken{id, collection.method.toStdString(), total, std::nullopt};
    // With a total of 5000 in cash, 6000 given is recorded as 6000 tendered, while 4000 or no
    // amount becomes 5000. Other methods leave tendered empty.
    if (core::isCash(collection.method.toStdString()))
        taken.tendered = std::max(total, collection.given.value_or(total));
    return taken;
}

} // namespace pos::app
