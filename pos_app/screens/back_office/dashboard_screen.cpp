// Builds the back office's home page from the sessions it follows.
#include "pos_app/screens/back_office/dashboard_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_sign_in_form.h"
#include "pos_app/screens/account/account_widgets.h"
#include "pos_app/screens/account/password_change.h"
#include "pos_app/screens/setup/staff_avatar.h"
#include "pos_app/screens/till/till_dialog.h"
#include "pos_app/screens/till/till_layout.h"
#include "pos_app/state/account_providers.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/glyphs.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/swap_page.h"
#include "pos_app/ui/va_module_row.h"
#include "pos_app/ui/va_module_tile.h"
#include "pos_app/ui/va_notice.h"
#include "pos_app/ui/va_page.h"
#include "pos_app/ui/va_section_header.h"
#include "pos_app/ui/va_tile_grid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace pos::app {
namespace {

std::string firstRoleOf(const ManagerSession& session)
{
    const auto& roles = session.user.roles;
    return roles.empty() ? std::string() : roles.front();
}

QWidget* card(const QList<QWidget*>& children, int spacing)
{
    auto* box = new RoundedBox(ColorRef::role(&ColorScheme::surfaceContainerLow), 16);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    return box;
}

// Whether the app's router shows this page, rather than a home of its own outside the shell.
bool routedAbove(const QWidget* page)
{
    for (const QWidget* w = page; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("routed-page"))
            return true;
    return false;
}

} // namespace

QString roleLabel(const AppLocalizations& l, const std::string& role)
{
    if (role == "owner")
        return l.roleOwner();
    if (role == "manager")
        return l.roleManager();
    if (role == "stock_clerk")
        return l.roleStockClerk();
    return l.roleCashier();
}

DashboardScreen::DashboardScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("dashboard"));
    m_sideBySide = window()->width() >= sideBySideFrom;
    m_sessionWatch = providers.listen(managerSessionProvider, [this] { rebuild(); });
    m_suspendedWatch = providers.listen(accessSuspendedProvider, [this] { rebuild(); });
    m_staffWatch = providers.listen(staffSessionProvider, [this] { rebuild(); });
    rebuild();
}

void DashboardScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

void DashboardScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool sideBySide = window()->width() >= sideBySideFrom;
    if (sideBySide != m_sideBySide) {
        m_sideBySide = sideBySide;
        rebuild();
    }
}

void DashboardScreen::rebuild()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const auto& session = m_providers.read(managerSessionProvider);
    swapPage(*m_stack, session ? signedIn(l, *session) : signedOut(l));
}

QWidget* DashboardScreen::signedOut(const AppLocalizations& l)
{
    QList<QWidget*> children;
    if (m_providers.read(accessSuspendedProvider)) {
        auto* notice = new VaNotice({.message = l.apiErrorAccountSuspended(),
                                     .title = l.accessSuspendedTitle(),
                                     .tone = VaTone::danger,
                                     .icon = glyphIcon(Glyph::warningTriangle)});
        notice->setObjectName(QStringLiteral("access-suspended-notice"));
        children << notice;
    }
    children << card({new AccountSignInForm(m_providers)}, 0);
    return new VaPage({.title = l.accountSignInTitle(),
                       .subtitle = l.dashboardSignInHelp(),
                       .actions = {},
                       .children = {column(children, 16)},
                       .maxWidth = 560});
}

QWidget* DashboardScreen::signedIn(const AppLocalizations& l, const ManagerSession& session)
{
    QList<QWidget*> main;
    if (m_providers.read(staffSessionProvider)) {
        auto* sell = new VaModuleTile(
            glyphIcon(Glyph::posTerminal), l.dashboardSell(), [this] { sellHere(); }, true);
        sell->setObjectName(QStringLiteral("dashboard-sell"));
        main << new VaSectionHeader(l.dashQuickActions()) << new VaTileGrid({sell}, 220);
    }
    QWidget* account = accountCard(l, session);
    QWidget* body;
    if (m_sideBySide) {
        body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(24);
        row->addWidget(column(main, 12), 1, Qt::AlignTop);
        account->setFixedWidth(320);
        row->addWidget(account, 0, Qt::AlignTop);
    } else {
        body = column(main << account, 12);
    }
    const QString name = QString::fromStdString(session.user.name);
    return new VaPage(
        {.title = l.dashboardHello(name),
         .subtitle = l.dashboardSubtitle({.business = QString::fromStdString(session.business),
                                          .role = roleLabel(l, firstRoleOf(session))}),
         .actions = {},
         .children = {body},
         .maxWidth = 1200});
}

QWidget* DashboardScreen::accountCard(const AppLocalizations& l, const ManagerSession& session)
{
    const QString name = QString::fromStdString(session.user.name);
    const QString initial = firstCharacter(name).toUpper();
    auto* avatar = new StaffAvatar(initial.isEmpty() ? QStringLiteral("?") : initial);
    auto* nameText = new ThemedText(name, TextRole::titleMedium);
    nameText->setObjectName(QStringLiteral("dashboard-account-name"));
    nameText->setMaxLines(1);
    auto* roleText = new ThemedText(roleLabel(l, firstRoleOf(session)), TextRole::bodyMedium,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
    auto* who = new QWidget;
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(12);
    whoRow->addWidget(avatar);
    whoRow->addWidget(column({nameText, roleText}, 2), 1);

    auto* password = new VaModuleRow(glyphIcon(Glyph::passwordDots), l.myPassword(), std::nullopt,
                                     [this] { openPassword(); });
    password->setObjectName(QStringLiteral("dashboard-password"));
    auto* passwordHelp = new ThemedText(l.myPasswordHelp(), TextRole::bodySmall,
                                        ColorRef::role(&ColorScheme::onSurfaceVariant));
    passwordHelp->setMaxLines(2);
    auto* online = new VaNotice({.message = l.managerOnlineOnly(),
                                 .title = std::nullopt,
                                 .tone = VaTone::neutral,
                                 .icon = glyphIcon(Glyph::globe)});
    QPushButton* signOutButton =
        actionButton(QStringLiteral("dashboard-sign-out"), l.accountSignOut(), "outlined");
    connect(signOutButton, &QPushButton::clicked, this, [this] { signOut(); });

    QWidget* account =
        card({who, password, passwordHelp, dividerLine(), online, signOutButton}, 12);
    account->setObjectName(QStringLiteral("dashboard-account"));
    return account;
}

void DashboardScreen::sellHere()
{
    m_providers.notifier(tillRequestedProvider).set(true);
    m_providers.read(routerProvider)->go(QStringLiteral("/sell"));
}

void DashboardScreen::openPassword()
{
    // Inside the shell on a wide window the module has a location of its own; on a phone, and
    // in the homes the gate shows outside the shell, it opens over this page.
    const bool compact = layoutClassFor(window()->width()) == LayoutClass::compact;
    PageStack* stack = PageStack::of(this);
    if (routedAbove(this) && !compact)
        m_providers.read(routerProvider)->go(QStringLiteral("/business/password"));
    else if (stack)
        stack->push(new MyPasswordScreen(m_providers));
}

void DashboardScreen::signOut()
{
    startRoad(this, m_providers, m_providers.notifier(managerSessionProvider).signOut());
}

} // namespace pos::app
