// The receipt settings screen.
#include "pos_app/screens/back_office/settings/receipt_settings_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_widgets.h"
#include "pos_app/screens/account/form_field.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/rows_of.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/kit/switch_tile.h"
#include "pos_app/screens/back_office/settings/settings_fields.h"
#include "pos_app/screens/till/till_widgets.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// The width that names a template, as text: a template without one cannot be saved.
QString widthOf(const Json& row)
{
    const Json& width = memberOf(row, "paper_width");
    if (!width.is_string() && !width.is_number())
        throw core::TypeError("a receipt template has no paper width");
    return serverText(width);
}

} // namespace

ReceiptSettingsScreen::ReceiptSettingsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("receipt-settings-screen"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).bizReceipts()).body;
    auto* loader = new ManagerLoader<std::vector<Json>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<std::vector<Json>>> {
            std::vector<Json> rows =
                rowsOf(co_await api.getJson(QStringLiteral("receipt-templates")));
            for (const Json& row : rows)
                widthOf(row);
            co_return rows;
        },
        [this](const std::vector<Json>& rows, std::function<void()>) {
            return scrolledBody(templates(rows), {.maxWidth = 560});
        });
    body->addWidget(loader, 1);
}

QWidget* ReceiptSettingsScreen::templates(const std::vector<Json>& rows)
{
    const bool first = m_typed.empty();
    QList<QWidget*> blocks;
    for (const Json& row : rows) {
        const QString width = widthOf(row);
        const auto [entry, made] = m_typed.try_emplace(width);
        if (made)
            entry->second = {.header = serverText(memberOf(row, "header")),
                             .footer = serverText(memberOf(row, "footer")),
                             .taxNumber = serverText(memberOf(row, "tax_number")),
                             .showLogo = memberOf(row, "show_logo") == true};
        if (!blocks.isEmpty())
            blocks << dividerLine();
        blocks << templateBlock(width, entry->second);
    }
    QWidget* shown = column(blocks, 16);
    if (first)
        focusFirstWhenShown(shown);
    return shown;
}

QWidget* ReceiptSettingsScreen::templateBlock(const QString& width, Typed& typed)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const auto key = [&width](const char* part) {
        return QStringLiteral("receipt-%1-%2").arg(QLatin1String(part), width);
    };
    QPlainTextEdit* header = twoLineText(key("header"), l.bizHeader(), typed.header);
    QPlainTextEdit* footer = twoLineText(key("footer"), l.bizFooter(), typed.footer);
    FormField* taxNumber = keptField(key("tax"), l.purTaxNumber(), typed.taxNumber);
    ChoiceTile* logo = switchTile(key("logo"), l.bizShowLogo(), typed.showLogo);
    connect(logo, &QAbstractButton::clicked, logo,
            [logo, &typed] { typed.showLogo = logo->isChecked(); });
    QPushButton* save = actionButton(key("save"), l.accSave(), "filled");
    connect(save, &QPushButton::clicked, this,
            [this, width, save] { startDetached(this->save(width, save)); });
    ThemedText* title = sectionTitle(l.bizPaper(width));
    title->setObjectName(key("paper"));
    return column({title, captioned(l.bizHeader(), header), captioned(l.bizFooter(), footer),
                   taxNumber, logo, startAligned(save)});
}

QCoro::Task<> ReceiptSettingsScreen::save(QString width, QWidget* trigger)
{
    const Typed& typed = m_typed.at(width);
    const Json body{{"paper_width", width.toStdString()},
                    {"header", textOrNull(typed.header)},
                    {"footer", textOrNull(typed.footer)},
                    {"tax_number", textOrNull(typed.taxNumber)},
                    {"show_logo", typed.showLogo}};
    co_await runCall(
        this, m_providers,
        [body](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.putJson(QStringLiteral("receipt-templates"), body);
        },
        AppLocalizations::of(this).catSaved(), trigger);
}

} // namespace pos::app
