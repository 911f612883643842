// The frame around every routed page: the app bar with the brand, the staff member, support and
// sync; the till's status banner over the page; and the navigation, a bar at the bottom of
// narrow windows and the workspace sidebar on wider ones.
#pragma once

#include "pos_app/shell/business_modules.h"
#include "pos_app/shell/destination.h"
#include "pos_app/shell/layout_class.h"
#include "pos_app/state/view_watch.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace pos::app {

class BottomNavigation;
class ModuleSearchShortcut;
class StaffChip;
class WorkspaceSidebar;

class AppShell : public QWidget {
    Q_OBJECT
public:
    // `currentPath` is set for module pages ("/business/" and the id); a place's own page
    // stands at the place's path.
    AppShell(Providers& providers, Destination destination, QWidget* page,
             std::optional<QString> currentPath = std::nullopt, QWidget* parent = nullptr);
    ~AppShell() override;

    Destination destination() const { return m_destination; }
    QString currentPath() const;
    QWidget* page() const { return m_page; }
    // Moves the focus into the page when the shell holds it elsewhere: a new shell that takes the
    // place of one that had the focus is handed it at its first tab stop, the top bar's sync
    // button, where it shows a frame and takes the keys meant for the page. The page's first
    // field takes it, or the page itself when it has none.
    void focusIntoPage();
    LayoutClass layoutClass() const { return m_layoutClass; }
    // Present only in the layouts that have them.
    WorkspaceSidebar* sidebar() const;
    BottomNavigation* bottomNavigation() const;
    StaffChip* staffChip() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* makeAppBar();
    void refresh();
    void followWindow();
    void placeStaffChip(const QString* name, bool showsName);
    void arrangeRail();
    void arrangeBottomBar();
    void navigate(const QString& path);
    int windowWidth() const;

    Providers& m_providers;
    Destination m_destination;
    std::optional<QString> m_currentPath;
    ViewWatch m_watch;
    QWidget* m_page;
    QWidget* m_body;
    QWidget* m_chipSlot;
    QPointer<StaffChip> m_chip;
    QString m_chipName;
    QWidget* m_middle;
    QPointer<ModuleSearchShortcut> m_rail;
    QPointer<WorkspaceSidebar> m_sidebar;
    QPointer<BottomNavigation> m_bottom;
    QPointer<QWidget> m_watchedWindow;
    LayoutClass m_layoutClass = LayoutClass::expanded;
    // What the navigation was last built from, so a resize that changes nothing keeps it.
    QString m_navigationKey;
    std::vector<BusinessModule> m_modules; // of the last build, for the module search
};

} // namespace pos::app
