// The form of one location's online store: fields filled from the stored row, the typed values
// sent as one save; it closes with true once the server saved them.
#include "pos_app/screens/back_office/online/store_form.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/switch_tile.h"
#include "pos_app/screens/back_office/online/online_page.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/first_field.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace pos::app {
namespace {

// Edits one location's online store and saves it as a whole. The row becomes StoreFields through
// storeFieldsOf(), which fill the widgets; on save, typed() reads the widgets back into the same
// struct and storeToSend() cleans the values for the server. ScreenWrite runs the call, and its
// answer decides whether the form closes with true or stays open with the typed values. Cleaning
// happens on the way out, so the fields keep showing what the user typed.
FormField* field(const QString& key, const QString& label, const QString& text,
                 Qt::InputMethodHints hints = Qt::ImhNone, const QString& help = {})
{
    auto* shown = new FormField(label, key);
    shown->setText(text);
    shown->edit()->setInputMethodHints(hints);
    shown->setHelp(help);
    return shown;
}

} // namespace

StoreFields storeFieldsOf(const OnlineStoreRow& row)
{
    // A location without a store goes through the same path with a default store. For a location
    // "Harbour" whose store has no name and no percent, the form starts with the name "Harbour"
    // and the discount "0".
    const OnlineStore store = row.store.value_or(OnlineStore{});
    const auto shown = [](const std::string& text) { return QString::fromStdString(text); };
    return {.published = store.published,
            .slug = shown(store.slug),
            .name = shown(store.name.empty() ? row.locationName : store.name),
            .country = shown(store.country),
            .phone = shown(store.contactPhone),
            .whatsapp = shown(store.whatsapp),
            .about = shown(store.about),
            .discountOn = store.discountEnabled,
            .discount = shown(store.discountPercent.value_or("0"))};
}

// For example, the address " My-Shop " is sent as "my-shop", the country " ke " as "KE" and a
// percent of two blanks as "0". Nothing is checked here: a percent that is not a number is passed
// on as typed.
online_api::StoreFields storeToSend(const StoreFields& fields)
{
    const QString percent = fields.discount.trimmed();
    return {.slug = fields.slug.trimmed().toLower().toStdString(),
            .name = fields.name.trimmed().toStdString(),
            .country = fields.country.trimmed().toUpper().toStdString(),
            .contactPhone = fields.phone.trimmed().toStdString(),
            .whatsapp = fields.whatsapp.trimmed().toStdString(),
            .about = fields.about.trimmed().toStdString(),
            .published = fields.published,
            .discountEnabled = fields.discountOn,
            .discountPercent = percent.isEmpty() ? "0" : percent.toStdString()};
}

StoreForm::StoreForm(Providers& providers, OnlineStoreRow row, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_row(std::move(row)),
      m_write(new ScreenWrite(this, providers, [this] { return QList<QWidget*>{this}; }))
{
    setObjectName(QStringLiteral("store-form"));
    const AppLocalizations l = AppLocalizations::of(this);
    // Reads the member, not the parameter: `row` was moved into m_row in the initializer list and
    // no longer holds the values.
    const StoreFields initial = storeFieldsOf(m_row);
    m_published =
        switchTile(QStringLiteral("store-published"), l.osOpenToPublic(), initial.published);
    m_slug = field(QStringLiteral("store-slug"), l.osAddress(), initial.slug, Qt::ImhNone,
                   l.osAddressHelp());
    m_name = field(QStringLiteral("store-name"), l.osStoreName(), initial.name);
    m_country = field(QStringLiteral("store-country"), l.osCountry(), initial.country, Qt::ImhNone,
                      l.osCountryHelp());
    m_phone = field(QStringLiteral("store-phone"), l.osPhone(), initial.phone,
                    Qt::ImhDialableCharactersOnly);
    m_whatsapp = field(QStringLiteral("store-whatsapp"), l.osWhatsapp(), initial.whatsapp,
                       Qt::ImhDialableCharactersOnly);
    m_about = new QPlainTextEdit(initial.about);
    m_about->setObjectName(QStringLiteral("store-about"));
    m_about->setAccessibleName(l.osAbout());
    // Without this the Tab key would put a tab character into the text, and keyboard users could
    // not move on to the next field.
    m_about->setTabChangesFocus(true);
    // Room for three lines of the current font plus 16 pixels for the frame and margins: a line
    // spacing of 20 gives 76.
    m_about->setFixedHeight(QFontMetrics(m_about->font()).lineSpacing() * 3 + 16);
    m_discountOn = switchTile(QStringLiteral("store-discount"), l.osDiscount(), initial.discountOn);
    m_discount = field(QStringLiteral("store-discount-percent"), l.osDiscountPercent(),
                       initial.discount, Qt::ImhFormattedNumbersOnly);
    m_discount->setVisible(initial.discountOn);
    // The tile reports its tap first, then shows the new state: the percent follows it.
    connect(m_discountOn, &QAbstractButton::clicked, this,
            [this] { m_discount->setVisible(m_discountOn->isChecked()); });
    m_save = themedButton(QStringLiteral("store-save"), l.accSave(), ButtonLook::filled);
    connect(m_save, &QPushButton::clicked, this, [this] { startTask(this, m_providers, save()); });

    // The order of the children is the order on the page. The text box goes in through captioned()
    // because, unlike the form fields, it has no label of its own.
    fillWithPage(this,
                 {.title = l.osStoreFor(nameIsolated(QString::fromStdString(m_row.locationName))),
                  .actions = {},
                  .children = {m_published, m_slug, m_name, m_country, m_phone, m_whatsapp,
                               captioned(l.osAbout(), m_about), m_discountOn, m_discount, m_save},
                  .maxWidth = 640});
}

// Runs at each show of the form, not just the first, so the focus goes back to the first field
// whenever the form is shown again.
void StoreForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    focusFirstField(this);
}

// Must list the same members as storeFieldsOf(): one left out here would take its default from
// StoreFields, and the save would overwrite the stored value with it.
StoreFields StoreForm::typed() const
{
    return {.published = m_published->isChecked(),
            .slug = m_slug->text(),
            .name = m_name->text(),
            .country = m_country->text(),
            .phone = m_phone->text(),
            .whatsapp = m_whatsapp->text(),
            .about = m_about->toPlainText(),
            .discountOn = m_discountOn->isChecked(),
            .discount = m_discount->text()};
}

QCoro::Task<> StoreForm::save()
{
    // The widgets are read while the request is being put together, before the first wait, so
    // later typing does not change what is sent. The call holds its own copies of the location id
    // and the store.
    const bool saved = co_await m_write->run(
        {.call = [locationId = m_row.locationId,
                  store = storeToSend(typed())](const ManagerApi& api) -> QCoro::Task<> {
             co_await online_api::saveStore(api, locationId, store);
         },
         .done = AppLocalizations::of(this).catSaved()});
    // After a failed save the form stays open, so the typed values are kept for another try.
    if (saved)
        closeWithResult(this, true);
}

} // namespace pos::app
