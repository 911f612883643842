// The root view: the window's title, the theme that follows the system's light or dark setting,
// the UI language, and the tree under it: the desktop features around the gate around the
// routed page, with the support button above everything.
#pragma once

#include "pos_app/l10n/ui_language.h"
#include "pos_app/state/view_watch.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace pos::app {

class DesktopFeatures;
class PosGate;
class SupportButton;

class VantaroApp : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* title = "Rovalen+";

    // Puts the customer display's start and the shell's screen parts in place first, so it
    // must be made before anything reads the process's secondary windows or a till page.
    explicit VantaroApp(Providers& providers, QWidget* parent = nullptr);
    ~VantaroApp() override;

    // The supported language code in use ("en").
    QString languageCode() const { return m_language.current(); }
    bool darkTheme() const { return m_dark; }
    PosGate* gate() const { return m_gate; }
    DesktopFeatures* desktopFeatures() const { return m_features; }
    SupportButton* supportButton() const;

protected:
    bool event(QEvent* event) override;

private:
    void followLanguage();
    void followSystemTheme();
    void applyTheme(bool dark);

    Providers& m_providers;
    UiLanguage m_language;
    ViewWatch m_watch;
    bool m_dark = false;
    QPalette m_ownPalette;
    bool m_followingTheme = false;
    PosGate* m_gate = nullptr;
    DesktopFeatures* m_features = nullptr;
    QPointer<SupportButton> m_support;
};

} // namespace pos::app
