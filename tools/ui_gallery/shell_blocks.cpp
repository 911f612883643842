// Sample shells for the gallery: an owner on the products page with three online orders waiting.
#include "tools/ui_gallery/shell_blocks.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/shell/business_workspace.h"
#include "pos_app/shell/module_search.h"
#include "pos_app/shell/workspace_sidebar.h"
#include "pos_app/state/providers.h"
#include "pos_app/ui/icons.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>

namespace pos::gallery {
namespace {

using namespace pos::app;

// Widgets take the catalogue of the default locale when they are made.
AppLocalizations useLanguage(Language language)
{
    const QLocale locale = localeOf(language);
    // The default locale belongs to the whole process and is not put back here, so the choice
    // lasts until something sets it again. For that reason the three builders below call this
    // function before they make a widget.
    QLocale::setDefault(locale);
    return lookupAppLocalizations(locale);
}

Providers& galleryProviders()
{
    // One container, made on first use and kept until the program ends. The sidebars and the
    // workspace share it, so state left in it by one block is seen by the next.
    static Providers providers;
    // A static initialiser runs once, so offTheMachine() is applied to the container a single
    // time, before the first caller gets it. The flag's value carries no meaning.
    static const bool offline = [] {
        offTheMachine(providers);
        return true;
    }();
    (void)offline;
    return providers;
}

std::vector<BusinessModule> ownerModules(const AppLocalizations& l)
{
    const std::vector<RouteRecord> routes{
        {BusinessGroup::sales, appIcon(Icon::cart), QStringLiteral("/sell"), l.navSell()},
        {BusinessGroup::sales, appIcon(Icon::receipt), QStringLiteral("/sales"), l.navSales()},
        {BusinessGroup::sales, appIcon(Icon::clipboard), QStringLiteral("/quotations"),
         l.navQuotations()},
        {BusinessGroup::sales, appIcon(Icon::calendarDay), QStringLiteral("/shift"), l.navShift()},
    };
    // The same catalogue feeds the sidebar, the search and the workspace, so a change to the role
    // or the routes shows in all of them.
    return businessModules(l, 3, "owner", routes);
}

SidebarInputs sidebarInputs(const AppLocalizations& l, bool collapsed)
{
    // The current path is fixed to the products page, and the navigate callback does nothing, so a
    // click on a link leads nowhere in the gallery.
    return {.dashboard = SidebarLink{appIcon(Icon::dashboard), QStringLiteral("dashboard"),
                                     QStringLiteral("/dashboard"),
                                     appIcon(Icon::dashboard, IconWeight::bold), l.navBusiness()},
            .modules = ownerModules(l),
            .footer = {SidebarLink{appIcon(Icon::gear), QStringLiteral("settings"),
                                   QStringLiteral("/settings"),
                                   appIcon(Icon::gear, IconWeight::bold), l.navSettings()}},
            .currentPath = QStringLiteral("/business/products"),
            .collapsed = collapsed,
            .navigate = [](const QString&) {}};
}

// The rail beside an empty page, as the shell places it.
QWidget* sidebarBlock(Language language, bool collapsed)
{
    // Must stay ahead of the sidebar's construction, and gives the labels in the same language.
    const AppLocalizations l = useLanguage(language);
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new WorkspaceSidebar(galleryProviders(), sidebarInputs(l, collapsed)));
    // The stretch takes the spare width, so the sidebar keeps its own width at the leading edge
    // instead of filling the block.
    row->addStretch(1);
    return host;
}

QWidget* searchBlock(Language language, const QString& englishQuery, const QString& arabicQuery)
{
    const AppLocalizations l = useLanguage(language);
    auto* window = new QWidget;
    // The plain widget is the dialog's parent, so returning it hands over both, and deleting it
    // deletes the dialog.
    auto* dialog = new ModuleSearchDialog(ownerModules(l), window);
    // The query is set through the field's object name, which must match the one the dialog uses
    // because the result of findChild is used directly. Any language other than Arabic gets the
    // English query.
    dialog->findChild<QLineEdit*>(QStringLiteral("module-search-field"))
        ->setText(language == Language::arabic ? arabicQuery : englishQuery);
    return window;
}

QWidget* workspaceBlock(Language language)
{
    const AppLocalizations l = useLanguage(language);
    // Picks the module by id, so its place in the catalogue does not matter. If the owner's
    // catalogue had no such id, the loop would end and the block would be null.
    for (const BusinessModule& module : ownerModules(l))
        if (module.id == QLatin1String("supplier-returns"))
            return new BusinessWorkspace(
                galleryProviders(), module, [] {}, l.navBusiness());
    return nullptr;
}

} // namespace

QList<GalleryBlock> shellBlocks()
{
    return {
        // Checked as screens in the desktop window, the only one the rail shows in.
        {QStringLiteral("workspace-sidebar"), QSize(420, 1100),
         [](Language l) { return sidebarBlock(l, false); }, BlockKind::screen, 1280},
        {QStringLiteral("workspace-sidebar-collapsed"), QSize(240, 1100),
         [](Language l) { return sidebarBlock(l, true); }, BlockKind::screen, 1280},
        {QStringLiteral("module-search"), QSize(760, 640),
         [](Language l) {
             // Both queries name the same thing, so the two languages show comparable results.
             return searchBlock(l, QStringLiteral("stock"), QStringLiteral("المخزون"));
         }},
        {QStringLiteral("module-search-empty"), QSize(760, 400),
         [](Language l) {
             // A word far from any module's subject; the block shows an empty result only while no
             // module matches it.
             return searchBlock(l, QStringLiteral("lunch"), QStringLiteral("غداء"));
         }},
        {QStringLiteral("business-workspace"), QSize(640, 240), workspaceBlock},
    };
}

} // namespace pos::gallery
