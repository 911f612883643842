// The home page of the back office: the business-account sign-in while nobody is signed in to
// it; then a greeting, today's figures for a role that manages, the quick actions (the way to
// the till among them), every business function the role may open and the user's account card.
#pragma once

#include "pos_app/screens/back_office/kit/business_module.h"
#include "pos_app/state/providers.h"
#include "pos_app/state/view_watch.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QStackedLayout;

namespace pos::app {

class AppLocalizations;
class BusinessAccess;
class TodayLoad;
struct ManagerSession;

class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    // From this width on the account card stands beside the main column.
    static constexpr int sideBySideFrom = 1180;

    explicit DashboardScreen(Providers& providers, QWidget* parent = nullptr);

    // Opens a business function: a till location, or any module on a window that is not compact
    // inside the app's router, goes to its path; otherwise its screen is pushed on the nearest
    // page stack.
    void openModule(const BusinessModule& module);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What of the window's width the page is built for: the account card beside the main column,
    // and the compact layout.
    struct WidthSteps {
        bool sideBySide = false;
        bool compact = false;
        bool operator==(const WidthSteps&) const = default;
    };
    WidthSteps widthSteps() const;

    void rebuild();
    QWidget* signedOut(const AppLocalizations& l, bool suspended);
    // `waitingTill`: the store of the till the account is signed in at, waiting for a shift.
    QWidget* signedIn(const AppLocalizations& l, const ManagerSession& session,
                      const std::vector<BusinessModule>& modules, bool staffHere,
                      const std::optional<QString>& waitingTill);
    QWidget* pairedTill(const AppLocalizations& l, const QString& store);
    QList<QWidget*> todaySection(const AppLocalizations& l, const BusinessAccess& access,
                                 const std::vector<BusinessModule>& modules);
    QList<QWidget*> quickActions(const AppLocalizations& l,
                                 const std::vector<BusinessModule>& modules, bool staffHere);
    QWidget* functions(const AppLocalizations& l, const BusinessAccess& access,
                       const std::vector<BusinessModule>& modules);
    QWidget* accountCard(const AppLocalizations& l, const ManagerSession& session,
                         const std::vector<BusinessModule>& modules);
    void openModuleById(const std::vector<BusinessModule>& modules, QStringView id);
    void sellHere();
    void goToTill(const QString& path);
    void signOut();

    Providers& m_providers;
    ViewWatch m_watch;
    QStackedLayout* m_stack;
    WidthSteps m_steps;
    // Where the page was scrolled to, while a page built anew is not laid out yet.
    std::shared_ptr<std::optional<int>> m_pendingScroll = std::make_shared<std::optional<int>>();
    // Kept across the page's rebuilds: one load of today's figures, the functions' search.
    QPointer<TodayLoad> m_todayLoad;
    QString m_query;
};

} // namespace pos::app
