// The POS settings screen: loads the business-wide till settings into a form and saves what an
// owner changed in one write.
#include "pos_app/screens/back_office/settings/pos_settings_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/role_label.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/typed_lines_guard.h"
#include "pos_app/screens/back_office/settings/settings_fields.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/started_task.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

// Keeps two copies of the settings as texts, m_typed for what the fields hold and m_saved for what
// was last known as stored, and asks before leaving while they differ. The constructor's loader
// turns the answer into texts and hands them to form(), which fills both copies the first time and
// binds the fields straight to m_typed. save() therefore reads m_typed and not the fields, and
// copies what it sent into m_saved once the write succeeds. The loader has to exist before
// m_write, which holds it and reloads it, and m_write before the guard that watches it.
PosSettingsScreen::PosSettingsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("pos-settings-screen"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).bizPosSettings()).body;
    auto* loader = new ManagerLoader<PosSettingsTexts>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<PosSettingsTexts>> {
            co_return posSettingsTextsOf(co_await settings_api::posSettings(api));
        },
        [this](const PosSettingsTexts& loaded, std::function<void()>) {
            return scrolledBody(form(loaded), {.maxWidth = 560});
        });
    body->addWidget(loader, 1);
    // The typed values outlive a reload, which comes only after a lost answer.
    m_write = new ScreenWrite(
        this, providers, [loader] { return QList<QWidget*>{loader}; }, loader);
    // A reload keeps them, so only leaving the page asks.
    guardTypedLines(this, providers, nullptr, m_write, [this] { return m_typed != m_saved; });
}

QWidget* PosSettingsScreen::form(const PosSettingsTexts& loaded)
{
    // Read before the copies are filled, because the end of the method needs it again. On a later
    // load `loaded` is left unused and the new fields start from m_typed.
    const bool first = !m_typed;
    if (first) {
        // Equal copies at the start mean the guard has nothing to ask about until a field changes.
        m_typed = loaded;
        m_saved = loaded;
    }
    const AppLocalizations l = AppLocalizations::of(this);
    QList<QWidget*> children{sectionTitle(l.bizDiscountLimits())};
    // Bound by reference: keptField writes into `text` on every change of the field. The limits
    // must not be resized or replaced while these fields exist, or they would write into freed
    // memory.
    for (auto& [role, text] : m_typed->limits) {
        // The object name uses the role's name as the server sent it, so a role "manager" gives
        // "pos-limit-manager" in any language; only the label is translated.
        FormField* limit = keptField(QStringLiteral("pos-limit-") + QString::fromStdString(role),
                                     l.bizDiscountFor(roleLabel(l, core::staffRoleOf(role))), text,
                                     Qt::ImhFormattedNumbersOnly);
        children << withSuffix(limit, QStringLiteral("%"));
    }
    m_threshold = keptField(QStringLiteral("pos-refund-threshold"), l.bizRefundThreshold(),
                            m_typed->refundThreshold, Qt::ImhFormattedNumbersOnly);
    // The check answers with the message to show, or none when the text reads. It tests whether
    // there is a value and not its size, so a value of 0 is not refused here. `l` is copied, since
    // the check runs after form() has returned.
    m_threshold->setCheck([l](const QString& text) {
        return typedMoney(text) ? std::nullopt : std::optional(l.amountInvalid());
    });
    m_days = keptField(QStringLiteral("pos-quotation-days"), l.bizQuotationDays(),
                       m_typed->quotationDays, Qt::ImhDigitsOnly);
    m_days->setCheck([l](const QString& text) {
        return typedWholeNumber(text) ? std::nullopt : std::optional(l.bizQuotationDaysInvalid());
    });
    // Figures keep reading from left to right when the page itself is laid out from right to left.
    for (FormField* figure : {m_threshold.data(), m_days.data()})
        figure->edit()->setLayoutDirection(Qt::LeftToRight);
    m_save = themedButton(QStringLiteral("pos-settings-save"), l.accSave(), ButtonLook::filled);
    connect(m_save, &QPushButton::clicked, this, [this] { startTask(this, m_providers, save()); });
    children << gap() << m_threshold << m_days << gap() << startAligned(m_save);
    QWidget* shown = column(children);
    // A form built again after a reload leaves the focus alone; only the first one places it.
    if (first)
        focusFirstWhenShown(shown);
    return shown;
}

// Shows the messages first and converts after, so a text that does not read never reaches the
// server. The values come from m_typed, which the fields keep up to date.
QCoro::Task<> PosSettingsScreen::save()
{
    // Both checked, so each field shows its own message.
    if (!validateAll({m_threshold, m_days}))
        co_return;
    // Uses the same two readers as the fields' checks, so texts that passed are expected to
    // convert; the test below keeps the dereference valid all the same.
    const std::optional<PosSettingsSave> saved = posSettingsSaveOf(*m_typed);
    if (!saved)
        co_return;
    // `sent` is copied when the write is put together, not when it succeeds. If 14 days were sent
    // and m_typed says 30 by then, m_saved becomes 14 and the guard still sees a difference.
    // Nothing is reloaded after a success, so this is the step that brings m_saved up to date.
    co_await m_write->run({
        .call = [saved = *saved](const ManagerApi& api) -> QCoro::Task<> {
            co_await settings_api::savePosSettings(api, saved);
        },
        .done = AppLocalizations::of(this).catSaved(),
        .succeeded = [this, sent = *m_typed] { m_saved = sent; },
        .reloadOnSuccess = false,
    });
}

} // namespace pos::app
