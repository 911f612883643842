// Builds the language menu button.
#include "pos_app/screens/hardware/language_menu.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/language_provider.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/menu_placement.h"

#include <QActionGroup>
#include <QEvent>
#include <QMenu>

namespace pos::app {

// Offers the device's language and the supported ones in a menu, with the current choice checked.
// The constructor makes the actions once, holding codes but no texts; refresh() fills in the names
// and the check mark at the start, on a change of the language provider and on a language or
// locale event. A pick goes through choose() to the provider, whose listener redraws the button.
LanguageMenuButton::LanguageMenuButton(Providers& providers, QWidget* parent)
    : QPushButton(parent), m_providers(providers), m_choices(new QMenu(this))
{
    setObjectName(QStringLiteral("language-menu"));
    setProperty("variant", QStringLiteral("text"));
    setButtonIcon(this, appIcon(Icon::globe));
    keepMenuInWindow(m_choices, this);
    auto* group = new QActionGroup(m_choices);
    // The empty code stands for the device's own language, and choose() turns it into no choice.
    QStringList codes{QString()};
    codes.append(supportedLanguages());
    for (const QString& code : codes) {
        QAction* action = m_choices->addAction(QString());
        action->setObjectName(QStringLiteral("language-menu-") + code);
        action->setData(code);
        action->setCheckable(true);
        // The group is exclusive, so checking one action unchecks the one before.
        group->addAction(action);
        // triggered fires on a user's pick but not on setChecked, so refresh() can move the check
        // mark without calling choose() again.
        connect(action, &QAction::triggered, this, [this, code] { choose(code); });
    }
    setMenu(m_choices);
    m_languageWatch = providers.listen(languageProvider, [this] { refresh(); });
    refresh();
}

void LanguageMenuButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
        refresh();
}

void LanguageMenuButton::refresh()
{
    const AppLocalizations l = AppLocalizations::of(this);
    setText(l.languageName());
    setToolTip(l.languageTitle());
    setAccessibleName(l.languageTitle());
    // Having no choice becomes the empty code, which matches the first action.
    const QString chosen = chosenLanguage(m_providers.read(languageProvider)).value_or(QString());
    for (QAction* action : m_choices->actions()) {
        const QString code = action->data().toString();
        // Each language is named in its own language, whatever the till shows.
        action->setText(code.isEmpty() ? l.languageSystem()
                                       : lookupAppLocalizations(QLocale(code)).languageName());
        action->setChecked(code == chosen);
    }
}

void LanguageMenuButton::choose(const QString& code)
{
    startTask(this, m_providers,
              m_providers.notifier(languageProvider)
                  .choose(code.isEmpty() ? std::nullopt : std::optional(code)));
}

} // namespace pos::app
