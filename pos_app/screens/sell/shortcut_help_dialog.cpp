// The keyboard shortcut list.
#include "pos_app/screens/sell/shortcut_help_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pos::app {

std::vector<std::pair<QString, QString>> shortcutRows(const AppLocalizations& l)
{
    return {
        {QStringLiteral("F2"), l.keyFocusSearch()},
        {QStringLiteral("\u2191 \u2193"), l.keySelectLine()},
        {QStringLiteral("+ \u2212"), l.keyQuantity()},
        {QStringLiteral("Delete"), l.keyRemoveLine()},
        {QStringLiteral("F4"), l.holdButton()},
        {QStringLiteral("F5"), l.heldSalesTitle()},
        {QStringLiteral("F6"), l.keyLineDiscount()},
        {QStringLiteral("F7"), l.cartDiscountTitle()},
        {QStringLiteral("F8"), l.keyPay()},
        {QStringLiteral("F9"), l.keyReturns()},
        {QStringLiteral("F10"), l.saveQuotationTitle()},
        {QStringLiteral("Ctrl+L"), l.keyLock()},
        {QStringLiteral("Esc"), l.keyCloseDialog()},
        {QStringLiteral("Enter"), l.keyConfirmDialog()},
        {QStringLiteral("?"), l.keyHelp()},
    };
}

ShortcutHelpDialog::ShortcutHelpDialog(QWidget* owner)
    : TillDialog(owner, AppLocalizations::of(owner).keyHelpTitle(), 380)
{
    setObjectName(QStringLiteral("shortcut-help"));
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    int n = 0;
    for (const auto& [key, description] : shortcutRows(l)) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("shortcut-") + QString::number(n++));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        // Key names are written as on the keyboard, left to right in every language.
        auto* keyText = new ThemedText(QStringLiteral("\u2066") + key + QStringLiteral("\u2069"),
                                       TextLook(TextRole::bodyMedium).withWeight(700));
        keyText->setFixedWidth(90);
        line->addWidget(keyText);
        auto* what = new ThemedText(description, TextRole::bodyMedium);
        line->addWidget(what, 1);
        column->addWidget(row);
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content()->addWidget(scroll);
    addAction(l.back(), "shortcut-back", true, [this] { accept(); });
}

} // namespace pos::app
