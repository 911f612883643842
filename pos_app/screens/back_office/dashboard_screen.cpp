// Builds the back office's home page from the sessions and the module list it follows.
#include "pos_app/screens/back_office/dashboard_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/account/account_sign_in_form.h"
#include "pos_app/screens/back_office/dashboard_functions.h"
#include "pos_app/screens/back_office/kit/module_list.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/page_intro.h"
#include "pos_app/screens/back_office/kit/role_label.h"
#include "pos_app/screens/back_office/today/today_panel.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/window_layout.h"
#include "pos_app/screens/setup/staff_avatar.h"
#include "pos_app/state/account_providers.h"
#include "pos_app/state/business_access.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/till_facts.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/held_width.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/swap_page.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/va_empty_state.h"
#include "pos_app/ui/va_module_row.h"
#include "pos_app/ui/va_module_tile.h"
#include "pos_app/ui/va_notice.h"
#include "pos_app/ui/va_section_header.h"
#include "pos_app/ui/va_tile_grid.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace pos::app {
namespace {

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

// The scrolled body of a page the dashboard built.
QAbstractScrollArea* bodyOf(const QWidget* page)
{
    return page ? page->findChild<QAbstractScrollArea*>(QStringLiteral("page-body"),
                                                        Qt::FindDirectChildrenOnly)
                : nullptr;
}

// A new badge or a staff sign-in rebuilds the page: it stays where it was scrolled to, once the
// new page is laid out. `pending` holds the place until then, for a rebuild that comes first.
void keepScrolled(QWidget* page, int scrolled, std::shared_ptr<std::optional<int>> pending)
{
    if (scrolled <= 0)
        return;
    *pending = scrolled;
    QMetaObject::invokeMethod(
        page,
        [page, scrolled, pending] {
            if (QAbstractScrollArea* body = bodyOf(page))
                body->verticalScrollBar()->setValue(scrolled);
            pending->reset();
        },
        Qt::QueuedConnection);
}

// A page of the dashboard: the title row, then the intro and the content in a scrolled body
// centred across the page.
QWidget* dashboardPage(const QString& title, const QString& intro, QWidget* content, int maxWidth)
{
    auto* page = new QWidget;
    framePage(page, title)
        .body->addWidget(scrolledBody({pageIntro(intro), content}, centredColumn(maxWidth), 0), 1);
    return page;
}

// Whether the app's router shows this page, rather than a home of its own outside the shell.
bool routedAbove(const QWidget* page)
{
    for (const QWidget* w = page; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("routed-page"))
            return true;
    return false;
}

bool shiftIsOpen(const AsyncValue<std::optional<Shift>>& shift)
{
    const auto* known = shift.dataOrNull();
    return known && known->has_value();
}

// The name of the store the till stands in; empty until the device values are read (the home
// then names the business).
QString storeOf(const AsyncValue<TillFacts>& facts)
{
    const TillFacts* known = facts.dataOrNull();
    return known ? known->store : QString();
}

// The quick actions after the way to the till: (control key, module id), each shown only when
// the module is listed.
struct QuickAction {
    const char* key;
    const char* moduleId;
};
constexpr QuickAction quickActionRows[] = {
    {"dashboard-quick-add-product", "add-product"},
    {"dashboard-quick-receive", "receive"},
    {"dashboard-quick-count", "counts"},
};

} // namespace

DashboardScreen::DashboardScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_watch(this, providers, [this] { rebuild(); }),
      m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("dashboard"));
    m_steps = widthSteps();
    rebuild();
}

DashboardScreen::WidthSteps DashboardScreen::widthSteps() const
{
    const int width = window()->width();
    return {.sideBySide = width >= sideBySideFrom,
            .compact = layoutClassFor(width) == LayoutClass::compact};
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
    if (const WidthSteps steps = widthSteps(); steps != m_steps) {
        m_steps = steps;
        rebuild();
    }
}

void DashboardScreen::rebuild()
{
    m_watch.restart();
    const AppLocalizations l = AppLocalizations::of(this);
    const auto& session = m_watch.watch(managerSessionProvider);
    const bool suspended = m_watch.watch(accessSuspendedProvider);
    const bool staffHere = m_watch.watch(staffSessionProvider).has_value();
    // Before a shift the home is the gate's, outside the till: the till waits to be used. Read,
    // not watched: the gate shows the home only once the shift is known, and the shell only with
    // a shift open.
    const bool tillWaits = staffHere && !shiftIsOpen(m_providers.read(openShiftProvider));
    const std::optional<QString> store =
        tillWaits ? std::optional(storeOf(m_watch.watch(tillFactsProvider))) : std::nullopt;
    const std::vector<BusinessModule> modules = currentModules(m_watch, l);
    // What the old page showed that the new one keeps: the focus in the search, the scroll.
    const QWidget* focused = focusWidget();
    const bool searching = focused && focused->objectName() == QLatin1String("dashboard-search");
    const QAbstractScrollArea* before = bodyOf(m_stack->currentWidget());
    const int scrolled =
        m_pendingScroll->value_or(before ? before->verticalScrollBar()->value() : 0);
    QWidget* page =
        session ? signedIn(l, *session, modules, staffHere, store) : signedOut(l, suspended);
    swapPage(*m_stack, page);
    keepScrolled(page, scrolled, m_pendingScroll);
    if (!businessAccess(session).manages())
        delete m_todayLoad;
    if (auto* search = page->findChild<QLineEdit*>(QStringLiteral("dashboard-search"));
        search && searching)
        search->setFocus();
}

QWidget* DashboardScreen::signedOut(const AppLocalizations& l, bool suspended)
{
    QList<QWidget*> children;
    if (suspended) {
        auto* notice = new VaNotice({.message = l.apiErrorAccountSuspended(),
                                     .title = l.accessSuspendedTitle(),
                                     .tone = VaTone::danger,
                                     .icon = appIcon(Icon::warning)});
        notice->setObjectName(QStringLiteral("access-suspended-notice"));
        children << notice;
    }
    children << card({new AccountSignInForm(m_providers)}, 0);
    return dashboardPage(l.accountSignInTitle(), l.dashboardSignInHelp(), column(children, 16),
                         560);
}

QWidget* DashboardScreen::signedIn(const AppLocalizations& l, const ManagerSession& session,
                                   const std::vector<BusinessModule>& modules, bool staffHere,
                                   const std::optional<QString>& waitingTill)
{
    const core::StaffRole role = session.user.role();
    const BusinessAccess access(role);
    QList<QWidget*> main;
    // Said once, first: the till this account has just set up, and the way to sell at it.
    if (waitingTill)
        main << pairedTill(
            l, waitingTill->isEmpty() ? QString::fromStdString(session.business) : *waitingTill);
    main << todaySection(l, access, modules);
    main << quickActions(l, modules, staffHere && !waitingTill) << functions(l, access, modules);
    QWidget* account = accountCard(l, session, modules);
    QWidget* body;
    if (m_steps.sideBySide) {
        body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(24);
        row->addWidget(column(main, 12), 1, Qt::AlignTop);
        holdWidth(*account, 320);
        row->addWidget(account, 0, Qt::AlignTop);
    } else {
        body = column(main << account, 12);
    }
    const QString name = QString::fromStdString(session.user.name);
    return dashboardPage(l.dashboardHello(name),
                         l.dashboardSubtitle({.business = QString::fromStdString(session.business),
                                              .role = roleLabel(l, role)}),
                         body, 1200);
}

QList<QWidget*> DashboardScreen::todaySection(const AppLocalizations& l,
                                              const BusinessAccess& access,
                                              const std::vector<BusinessModule>& modules)
{
    if (!access.manages())
        return {};
    QWidget* link = nullptr;
    if (findModule(modules, u"today")) {
        QPushButton* open =
            themedButton(QStringLiteral("dashboard-today"), l.todayTitle(), ButtonLook::text);
        connect(open, &QPushButton::clicked, this,
                [this, modules] { openModuleById(modules, u"today"); });
        link = open;
    }
    // Made with the first panel, so the page's rebuilds show the same load.
    if (!m_todayLoad)
        m_todayLoad = new TodayLoad(m_providers, TodayLoad::todayOf, this);
    return {new VaSectionHeader(l.dashAtGlance(), link, appIcon(Icon::insights)),
            new TodayPanel(m_providers, *m_todayLoad)};
}

QWidget* DashboardScreen::pairedTill(const AppLocalizations& l, const QString& store)
{
    QPushButton* sell =
        themedButton(QStringLiteral("dashboard-sell"), l.dashboardSell(), ButtonLook::filled);
    connect(sell, &QPushButton::clicked, this, [this] { sellHere(); });
    auto* notice = new VaNotice({.message = l.dashboardPairedTill(nameIsolated(store)),
                                 .title = std::nullopt,
                                 .tone = VaTone::success,
                                 .icon = appIcon(Icon::posTerminal),
                                 .action = sell});
    notice->setObjectName(QStringLiteral("dashboard-paired-till"));
    return notice;
}

QList<QWidget*> DashboardScreen::quickActions(const AppLocalizations& l,
                                              const std::vector<BusinessModule>& modules,
                                              bool staffHere)
{
    QList<QWidget*> tiles;
    if (staffHere) {
        auto* sell = new VaModuleTile(
            appIcon(Icon::posTerminal), l.dashboardSell(), [this] { sellHere(); }, true);
        sell->setObjectName(QStringLiteral("dashboard-sell"));
        tiles << sell;
    }
    for (const QuickAction& action : quickActionRows) {
        const BusinessModule* module = findModule(modules, QString::fromLatin1(action.moduleId));
        if (!module)
            continue;
        auto* tile = new VaModuleTile(
            module->icon, module->title, [this, shown = *module] { openModule(shown); }, false);
        tile->setObjectName(QLatin1String(action.key));
        tiles << tile;
    }
    if (tiles.isEmpty())
        return {};
    return {new VaSectionHeader(l.dashQuickActions(), nullptr, appIcon(Icon::offlineBolt)),
            new VaTileGrid(tiles, 220)};
}

QWidget* DashboardScreen::functions(const AppLocalizations& l, const BusinessAccess& access,
                                    const std::vector<BusinessModule>& modules)
{
    if (!access.stock()) {
        auto* nothing = new VaEmptyState(appIcon(Icon::lock), l.dashboardNothingHere());
        nothing->setObjectName(QStringLiteral("dashboard-nothing-here"));
        return nothing;
    }
    return new BusinessFunctions(
        modules, [this](const BusinessModule& module) { openModule(module); }, m_steps.compact,
        m_query, [this](const QString& query) { m_query = query; });
}

QWidget* DashboardScreen::accountCard(const AppLocalizations& l, const ManagerSession& session,
                                      const std::vector<BusinessModule>& modules)
{
    const QString name = QString::fromStdString(session.user.name);
    const QString initial = firstCharacter(name).toUpper();
    auto* avatar = new StaffAvatar(initial.isEmpty() ? QStringLiteral("?") : initial);
    auto* nameText = new ThemedText(name, TextRole::titleMedium);
    nameText->setObjectName(QStringLiteral("dashboard-account-name"));
    nameText->setMaxLines(1);
    auto* roleText = new ThemedText(roleLabel(l, session.user.role()), TextRole::bodyMedium,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
    auto* who = new QWidget;
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(12);
    whoRow->addWidget(avatar);
    whoRow->addWidget(column({nameText, roleText}, 2), 1);

    auto* password = new VaModuleRow(appIcon(Icon::passwordDots), l.myPassword(), std::nullopt,
                                     [this, modules] { openModuleById(modules, u"password"); });
    password->setObjectName(QStringLiteral("dashboard-password"));
    auto* passwordHelp = new ThemedText(l.myPasswordHelp(), TextRole::bodySmall,
                                        ColorRef::role(&ColorScheme::onSurfaceVariant));
    passwordHelp->setMaxLines(2);
    auto* online = new VaNotice({.message = l.managerOnlineOnly(),
                                 .title = std::nullopt,
                                 .tone = VaTone::neutral,
                                 .icon = appIcon(Icon::globe)});
    QPushButton* signOutButton = themedButton(QStringLiteral("dashboard-sign-out"),
                                              l.accountSignOut(), ButtonLook::outlined);
    connect(signOutButton, &QPushButton::clicked, this, [this] { signOut(); });

    QWidget* account =
        card({who, password, passwordHelp, dividerLine(), online, signOutButton}, 12);
    account->setObjectName(QStringLiteral("dashboard-account"));
    return account;
}

void DashboardScreen::openModule(const BusinessModule& module)
{
    // Inside the shell on a wide window every module has a location of its own; on a phone,
    // and in the homes the gate shows outside the shell, it opens over this page.
    const bool compact = layoutClassFor(window()->width()) == LayoutClass::compact;
    if (module.routePath && !routedAbove(this))
        goToTill(*module.routePath);
    else if (module.routePath || (!compact && routedAbove(this)))
        m_providers.read(routerProvider)->go(module.path());
    else if (module.hasScreen())
        push(this, module.screen(m_providers, nullptr));
}

void DashboardScreen::openModuleById(const std::vector<BusinessModule>& modules, QStringView id)
{
    if (const BusinessModule* module = findModule(modules, id))
        openModule(*module);
}

void DashboardScreen::sellHere()
{
    goToTill(QStringLiteral("/sell"));
}

// A home outside the shell leaves it for the till: the gate then asks for a shift, if none is
// open, before it shows the till's page.
void DashboardScreen::goToTill(const QString& path)
{
    m_providers.notifier(tillRequestedProvider).set(true);
    m_providers.read(routerProvider)->go(path);
}

void DashboardScreen::signOut()
{
    startTask(this, m_providers, m_providers.notifier(managerSessionProvider).signOut());
}

} // namespace pos::app
