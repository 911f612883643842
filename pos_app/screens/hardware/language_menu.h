// The language of the till, chosen from any screen before a shift (the welcome, the business
// home) as the settings hub chooses it once a shift is open.
#pragma once

#include "pos_app/state/providers.h"

#include <QPushButton>

class QMenu;

namespace pos::app {

// A text button with a globe and the language shown; it opens a menu of the device's own
// language and the ten the till speaks, each named in itself.
class LanguageMenuButton : public QPushButton {
    Q_OBJECT
public:
    explicit LanguageMenuButton(Providers& providers, QWidget* parent = nullptr);

    QMenu* choices() const { return m_choices; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void choose(const QString& code);

    Providers& m_providers;
    QMenu* m_choices;
    Subscription m_languageWatch;
};

} // namespace pos::app
