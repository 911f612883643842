// The till's settings hub: the facts of this till, the sync state with sync now and sign out,
// the sync problems, the device settings, the manager tools and support. A sidebar of sections
// on a wide desktop window; one page of groups elsewhere, opening the device settings as pages.
#pragma once

#include "pos_app/screens/common/adaptive_view.h"

#include <QString>

#include <vector>

class QWidget;

namespace pos::app {

class AppLocalizations;
class SettingsEntry;
class TitledGroup;

enum class SettingsSection { overview, printer, scanner, display, language };

// The section's name in keys: "overview", "printer", ...
QString settingsSectionName(SettingsSection section);

class SettingsScreen : public AdaptiveView {
    Q_OBJECT
public:
    explicit SettingsScreen(Providers& providers, QWidget* parent = nullptr);

    SettingsSection section() const { return m_section; }

protected:
    void arrange(const WindowLayout& layout) override;

private:
    void sidebarLayout(const AppLocalizations& l);
    void pageLayout(const AppLocalizations& l, const WindowLayout& layout);
    QWidget* overviewPanel(const AppLocalizations& l);
    void makeFactGroups(const AppLocalizations& l, bool cards);
    QWidget* deviceEntries(const AppLocalizations& l);
    QWidget* managerEntry(const AppLocalizations& l);
    void choose(SettingsSection section);
    // Opens `key`'s screen as a page of its own on the page stack the hub lives in.
    void push(const QString& key);
    void refreshTillFacts();
    void refreshSync();

    SettingsSection m_section = SettingsSection::overview;
    Subscription m_infoWatch;
    Subscription m_syncWatch;
    Subscription m_staffWatch;
    QWidget* m_page = nullptr;
    TitledGroup* m_tillGroup = nullptr;
    TitledGroup* m_syncGroup = nullptr;
    std::vector<std::pair<SettingsSection, SettingsEntry*>> m_sidebarEntries;
};

} // namespace pos::app
