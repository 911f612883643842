// The page "Language": lists the device's language and the catalogue's languages, each in its
// own language, and sets the chosen one for the whole till.
#include "pos_app/screens/hardware/language_settings_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/language_provider.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/themed_text.h"

#include <QVBoxLayout>

namespace pos::app {

LanguageSettingsScreen::LanguageSettingsScreen(Providers& providers, QWidget* parent)
    : SettingsPage(parent), m_providers(providers),
      m_help(
          new ThemedText({}, TextRole::bodySmall, ColorRef::role(&ColorScheme::onSurfaceVariant)))
{
    setObjectName(QStringLiteral("language-settings"));
    QStringList codes{QString()};
    codes.append(supportedLanguages());
    for (const QString& code : codes) {
        auto* row = new ChoiceTile(ChoiceTile::Mark::radio, [this, code] { choose(code); });
        row->setObjectName(QStringLiteral("language-") + code);
        // Each language is named in its own language, whatever the till shows.
        if (!code.isEmpty())
            row->setTexts(lookupAppLocalizations(QLocale(code)).languageName());
        column()->addWidget(row);
        m_rows.emplace_back(code, row);
    }
    m_help->setObjectName(QStringLiteral("language-help"));
    m_help->setMaxLines(0);
    auto* help = new QVBoxLayout;
    help->setContentsMargins(16, 8, 16, 0);
    help->addWidget(m_help);
    column()->addLayout(help);

    m_languageWatch = providers.listen(languageProvider, [this] { refresh(); });
    refresh();
}

void LanguageSettingsScreen::refresh()
{
    const AppLocalizations l = AppLocalizations::of(this);
    setTitle(l.languageTitle());
    m_rows.front().second->setTexts(l.languageSystem());
    m_help->setText(l.languageHelp());
    // Loading, a failed read and no choice all mark the device's own language.
    const QString chosen = chosenLanguage(m_providers.read(languageProvider)).value_or(QString());
    for (const auto& [code, row] : m_rows)
        row->setChecked(code == chosen);
}

void LanguageSettingsScreen::choose(const QString& code)
{
    startTask(this, m_providers,
              m_providers.notifier(languageProvider)
                  .choose(code.isEmpty() ? std::nullopt : std::optional(code)));
}

} // namespace pos::app
