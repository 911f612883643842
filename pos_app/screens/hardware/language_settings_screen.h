// The page "Language": the device's own language or one of the catalogue's languages, each
// named in its own language, for the whole till.
#pragma once

#include "pos_app/screens/hardware/settings_page.h"
#include "pos_app/state/providers.h"

#include <vector>

namespace pos::app {

class ChoiceTile;
class ThemedText;

// Keeps no choice of its own: the marked row is the chosen language as stored, which changes
// once the choice is written, together with the language of the whole window.
class LanguageSettingsScreen : public SettingsPage {
    Q_OBJECT
public:
    explicit LanguageSettingsScreen(Providers& providers, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    // The empty code stands for the device's own language.
    void choose(const QString& code);

    Providers& m_providers;
    std::vector<std::pair<QString, ChoiceTile*>> m_rows;
    ThemedText* m_help;
    Subscription m_languageWatch;
};

} // namespace pos::app
