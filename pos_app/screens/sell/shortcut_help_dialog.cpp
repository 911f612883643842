// The dialog listing the till's keyboard shortcuts with what each does, opened by "?" or the
// keyboard button.
#include "pos_app/screens/sell/shortcut_help_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/sell/till_key_map.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pos::app {

ShortcutHelpDialog::ShortcutHelpDialog(QWidget* owner)
    : ScreenDialog(owner, AppLocalizations::of(owner).keyHelpTitle(), 380)
{
    setObjectName(QStringLiteral("shortcut-help"));
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    int n = 0;
    for (const auto& [key, description] : tillKeyHelp(l)) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("shortcut-") + QString::number(n++));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        // Key names are written as on the keyboard, left to right in every language.
        auto* keyText = new ThemedText(QStringLiteral("\u2066") + key + QStringLiteral("\u2069"),
                                       TextLook(TextRole::bodyMedium).withWeight(700));
        keyText->setFixedWidth(90);
        line->addWidget(keyText, 0, Qt::AlignTop);
        // A long description ("+ −" in most languages) takes a second line beside its key
        // instead of losing its end.
        auto* what = new ThemedText(description, TextRole::bodyMedium);
        what->setObjectName(row->objectName() + QStringLiteral("-does"));
        what->setMaxLines(0);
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
