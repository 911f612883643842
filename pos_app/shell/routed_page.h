// The page of the router's current location: the app shell around the location's screen, made
// anew on every move.
#pragma once

#include "pos_app/state/view_watch.h"
#include "pos_app/state/providers.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace pos::app {

class AppShell;

// The one place every routed page passes through before it is shown: the keyboard-wedge
// scanner's listener goes here.
QWidget* wrapRoutedPage(QWidget* page, Providers& providers);

// The shell for `location`; a location that matches no route shows the sell page.
AppShell* buildRoutedShell(Providers& providers, const QString& location);

class RoutedPage : public QWidget {
    Q_OBJECT
public:
    explicit RoutedPage(Providers& providers, QWidget* parent = nullptr);

    AppShell* shell() const;

private:
    void show(const QString& location);

    Providers& m_providers;
    QStackedLayout* m_stack;
    QPointer<AppShell> m_shell;
};

// A back-office module inside the shell: the module's workspace, or the dashboard when the
// current role has no such module with a screen of its own.
class BusinessModulePage : public QWidget {
    Q_OBJECT
public:
    BusinessModulePage(Providers& providers, QString moduleId, QWidget* parent = nullptr);

    const QString& moduleId() const { return m_moduleId; }
    // The module shown, or none for the dashboard.
    const std::optional<QString>& shownModule() const { return m_shownModule; }

private:
    void refresh();

    Providers& m_providers;
    QString m_moduleId;
    ViewWatch m_watch;
    QStackedLayout* m_stack;
    std::optional<QString> m_shownModule;
    bool m_built = false;
};

} // namespace pos::app
