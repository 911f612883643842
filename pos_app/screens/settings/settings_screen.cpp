// The settings hub: arranges its sections as a sidebar on a wide desktop window or as one page
// of groups elsewhere, and opens the device settings as pages.
#include "pos_app/screens/settings/settings_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/screen_parts.h"
#include "pos_app/screens/common/titled_group.h"
#include "pos_app/screens/settings/settings_entry.h"
#include "pos_app/screens/settings/settings_facts.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/sync_controller.h"
#include "pos_app/state/till_facts.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/themed_button.h"

#include <QBoxLayout>
#include <QPushButton>

#include <array>

namespace pos::app {
namespace {

// Builds the settings hub for the current window and keeps its facts up to date. arrange drops the
// old page, builds either the sidebar or the grouped page, then fills the two fact groups through
// refreshTillFacts and refreshSync. The same two methods run again when a watched provider
// changes, and they do nothing while their group pointer is null. The deviceSections table feeds
// both layouts, so its order and its screen keys hold for the sidebar as well as for the page.
struct DeviceSection {
    SettingsSection section;
    // The key given to makeScreenPart; it is Latin-1 text, turned into a QString where it is used.
    const char* screen;
};

// The device sections in the order the hub lists them.
constexpr std::array deviceSections = {
    DeviceSection{SettingsSection::printer, screen_part::printerSettings},
    DeviceSection{SettingsSection::scanner, screen_part::scannerSettings},
    DeviceSection{SettingsSection::language, screen_part::languageSettings},
    DeviceSection{SettingsSection::display, screen_part::displaySettings},
};

QIcon sectionIcon(SettingsSection section)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a section is added. A value outside the enum falls through to a null icon.
    switch (section) {
    case SettingsSection::overview:
        return appIcon(Icon::info);
    case SettingsSection::printer:
        return appIcon(Icon::printer);
    case SettingsSection::scanner:
        return appIcon(Icon::scanner);
    case SettingsSection::display:
        return appIcon(Icon::monitor);
    case SettingsSection::language:
        return appIcon(Icon::globe);
    }
    return {};
}

QString sectionTitle(const AppLocalizations& l, SettingsSection section)
{
    switch (section) {
    case SettingsSection::overview:
        return l.settingsOverview();
    case SettingsSection::printer:
        return l.printerSettingsTitle();
    case SettingsSection::scanner:
        return l.scannerSettingsTitle();
    case SettingsSection::display:
        return l.displaySettingsTitle();
    case SettingsSection::language:
        return l.languageTitle();
    }
    return {};
}

// Makes a vertical layout with the same margin on all four sides. Passing the owner to the
// constructor installs the layout on it, so the owner must not have a layout yet.
QVBoxLayout* column(QWidget* owner, int margin, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

// These names end up in object names such as "settings-section-printer" and
// "settings-panel-printer", so a changed name changes what a lookup by object name finds. They are
// not translated, unlike sectionTitle.
QString settingsSectionName(SettingsSection section)
{
    switch (section) {
    case SettingsSection::overview:
        return QStringLiteral("overview");
    case SettingsSection::printer:
        return QStringLiteral("printer");
    case SettingsSection::scanner:
        return QStringLiteral("scanner");
    case SettingsSection::display:
        return QStringLiteral("display");
    case SettingsSection::language:
        return QStringLiteral("language");
    }
    return {};
}

SettingsScreen::SettingsScreen(Providers& providers, QWidget* parent)
    : AdaptiveView(providers, parent)
{
    setObjectName(QStringLiteral("settings-screen"));
    column(this, 0, 0);
    // The watches may fire before a page exists; the refresh methods then return at once, because
    // the group pointers start as null.
    m_infoWatch = providers.listen(tillFactsProvider, [this] { refreshTillFacts(); });
    m_syncWatch = providers.listen(syncControllerProvider, [this] { refreshSync(); });
    // The staff session decides whether the sign-out button is there, and that button is built by
    // refreshSync.
    m_staffWatch = providers.listen(staffSessionProvider, [this] { refreshSync(); });
}

// Builds the page anew for the given window. The sidebar needs both the desktop layout and the
// expanded width; a desktop window that is narrower gets the single page, as do tablets and
// phones.
void SettingsScreen::arrange(const WindowLayout& till)
{
    retire(m_page);
    // The groups belong to the page just retired. They are cleared because the new page may not
    // make any: the sidebar with the printer section open has no fact groups, and a stale pointer
    // would make the next refresh write into the old page.
    m_tillGroup = m_syncGroup = nullptr;
    m_sidebarEntries.clear();
    m_page = new QWidget;
    layout()->addWidget(m_page);
    const AppLocalizations l = AppLocalizations::of(this);
    if (till.layout == SellLayout::desktop && till.width == LayoutClass::expanded)
        sidebarLayout(l);
    else
        pageLayout(l, till);
    // The groups are made empty, so they are filled here instead of waiting for the next change of
    // a provider.
    refreshTillFacts();
    refreshSync();
    m_page->show();
}

// Puts the list of sections, a thin divider and the panel of the chosen section side by side. Only
// the panel takes spare width; the sidebar stays 280 wide. Choosing another section builds all of
// this again, so the selected entry is settled when it is created.
void SettingsScreen::sidebarLayout(const AppLocalizations& l)
{
    auto* sidebar = new RoundedBox(ColorRef::role(&ColorScheme::surfaceContainerLow), 0);
    sidebar->setObjectName(QStringLiteral("settings-sidebar"));
    sidebar->setFixedWidth(280);
    auto* entries = column(sidebar, 12, 4);
    // The tap handler outlives this call, so it captures the section by value, while the lambda
    // around it may take the locals by reference.
    const auto addSection = [&](SettingsSection section) {
        auto* entry = new SettingsEntry(sectionIcon(section), sectionTitle(l, section), {}, false,
                                        48, [this, section] { choose(section); });
        entry->setObjectName(QStringLiteral("settings-section-") + settingsSectionName(section));
        entry->setSelected(section == m_section);
        m_sidebarEntries.emplace_back(section, entry);
        entries->addWidget(entry);
    };
    addSection(SettingsSection::overview);
    for (const DeviceSection& device : deviceSections)
        addSection(device.section);
    auto* line = new QFrame;
    line->setProperty("variant", QStringLiteral("divider"));
    entries->addWidget(line);
    entries->addWidget(managerEntry(l));
    entries->addWidget(makeScreenPart(screen_part::supportEntry, providers()));
    entries->addStretch(1);

    QWidget* panel = nullptr;
    if (m_section == SettingsSection::overview) {
        panel = overviewPanel(l);
    } else {
        // The result is used without a check against the end. That holds because m_section starts
        // as overview and changes only in choose, which gets its section from an entry made above:
        // overview or a row of deviceSections. A new sidebar entry needs a row in the table too,
        // or a branch of its own here.
        const auto device = std::ranges::find(deviceSections, m_section, &DeviceSection::section);
        panel = makeScreenPart(QString::fromLatin1(device->screen), providers());
    }
    auto* panelBox = new QWidget;
    panelBox->setObjectName(QStringLiteral("settings-panel-") + settingsSectionName(m_section));
    column(panelBox, 0, 0)->addWidget(panel);

    auto* divider = new RoundedBox(ColorRef::role(&ColorScheme::outlineVariant), 0);
    divider->setFixedWidth(1);
    auto* row = new QHBoxLayout(m_page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(sidebar);
    row->addWidget(divider);
    row->addWidget(panelBox, 1);
}

// Builds the scrolling panel for the overview section. This is the one sidebar panel that makes
// the fact groups, so the refresh methods have something to fill only while it is shown.
QWidget* SettingsScreen::overviewPanel(const AppLocalizations& l)
{
    auto* content = new QWidget;
    auto* list = column(content, 24, 24);
    // Has to run before the groups are added below, since it is what sets m_tillGroup and
    // m_syncGroup.
    makeFactGroups(l, false);
    list->addWidget(m_tillGroup);
    list->addWidget(m_syncGroup);
    list->addWidget(makeScreenPart(screen_part::syncProblems, providers()));
    list->addStretch(1);
    auto* scroll = new PageScrollArea;
    scroll->setObjectName(QStringLiteral("settings-overview"));
    scroll->setPage(content);
    return scroll;
}

// Builds the hub as one scrolling page of groups, in one column or two depending on the width. The
// tablet layout draws the groups as cards; the margin is 16 on a phone and 24 elsewhere.
void SettingsScreen::pageLayout(const AppLocalizations& l, const WindowLayout& till)
{
    const bool cards = till.layout == SellLayout::tablet;
    makeFactGroups(l, cards);
    auto* devices = new TitledGroup(l.settingsDeviceSection(), TextRole::titleMedium, cards);
    devices->add(deviceEntries(l));
    auto* problems = new TitledGroup({}, TextRole::titleMedium, cards);
    problems->add(makeScreenPart(screen_part::syncProblems, providers()));
    auto* more = new TitledGroup({}, TextRole::titleMedium, cards);
    more->add(managerEntry(l));
    more->add(makeScreenPart(screen_part::supportEntry, providers()));

    auto* content = new QWidget;
    const int margin = till.layout == SellLayout::phone ? 16 : 24;
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(24);
    auto* first = new QVBoxLayout;
    first->setSpacing(16);
    outer->addLayout(first, 1);
    // In a narrow window both names mean the same column, so the groups added through `second`
    // follow the fact groups in it. In an expanded window `second` becomes a column of its own
    // beside the first.
    QVBoxLayout* second = first;
    if (till.width == LayoutClass::expanded) {
        second = new QVBoxLayout;
        second->setSpacing(16);
        outer->addLayout(second, 1);
    }
    first->addWidget(m_tillGroup);
    first->addWidget(m_syncGroup);
    second->addWidget(devices);
    second->addWidget(problems);
    second->addWidget(more);
    // Added after all the groups: with a single column, an earlier stretch would open a gap
    // between the sync facts and the device entries.
    first->addStretch(1);
    if (second != first)
        second->addStretch(1);
    auto* scroll = new PageScrollArea;
    scroll->setPage(content);
    column(m_page, 0, 0)->addWidget(scroll);
}

// Makes both groups empty and without a parent; the caller must put them into a layout, which
// gives them their owner. The contents come later from the refresh methods.
void SettingsScreen::makeFactGroups(const AppLocalizations& l, bool cards)
{
    m_tillGroup = new TitledGroup(l.settingsTillSection(), TextRole::titleMedium, cards);
    m_tillGroup->setObjectName(QStringLiteral("settings-till-facts"));
    m_syncGroup = new TitledGroup(l.settingsSyncSection(), TextRole::titleMedium, cards);
    m_syncGroup->setObjectName(QStringLiteral("settings-sync-facts"));
}

QWidget* SettingsScreen::deviceEntries(const AppLocalizations& l)
{
    const int height = windowLayout().layout == SellLayout::desktop ? 48 : 56;
    auto* box = new QWidget;
    auto* list = column(box, 0, 0);
    for (const DeviceSection& device : deviceSections) {
        // Copied into the tap handler as a QString, so the handler does not depend on the loop
        // variable.
        const QString key = QString::fromLatin1(device.screen);
        auto* entry =
            new SettingsEntry(sectionIcon(device.section), sectionTitle(l, device.section), {},
                              true, height, [this, key] { push(key); });
        entry->setObjectName(QStringLiteral("settings-entry-") +
                             settingsSectionName(device.section));
        list->addWidget(entry);
    }
    return box;
}

QWidget* SettingsScreen::managerEntry(const AppLocalizations& l)
{
    const int height = windowLayout().layout == SellLayout::desktop ? 48 : 56;
    auto* entry =
        new SettingsEntry(appIcon(Icon::admin), l.managerTitle(), l.managerEntryHelp(), true,
                          height, [this] { push(QString::fromLatin1(screen_part::managerArea)); });
    entry->setObjectName(QStringLiteral("manager-tools"));
    return entry;
}

void SettingsScreen::choose(SettingsSection section)
{
    if (section == m_section)
        return;
    // Set before rearranging, because sidebarLayout reads it both to mark the selected entry and
    // to pick the panel.
    m_section = section;
    rearrange();
}

void SettingsScreen::push(const QString& key)
{
    // Without a page stack around the hub, nothing is created and the tap has no effect.
    if (PageStack* stack = PageStack::of(this))
        stack->push(makeScreenPart(key, providers()));
}

void SettingsScreen::refreshTillFacts()
{
    if (!m_tillGroup)
        return;
    // Cleared before the data is checked, so the group stays empty while the facts are not known
    // and no old values remain.
    m_tillGroup->clear();
    const auto& known = providers().read(tillFactsProvider);
    if (!known.hasData())
        return;
    const AppLocalizations l = AppLocalizations::of(this);
    const TillFacts& facts = known.value();
    // Passed to each row: 3 in the desktop layout and 1 elsewhere, the same as in refreshSync, so
    // that the rows of both groups line up alike.
    const int share = windowLayout().layout == SellLayout::desktop ? 3 : 1;
    // Names read in the page's direction; the server address and the version stay figures.
    const struct {
        QString label;
        QString value;
        bool words;
    } rows[] = {
        {l.settingsDevice(), facts.device, true},     {l.settingsRegister(), facts.reg, true},
        {l.settingsStore(), facts.store, true},       {l.settingsServer(), facts.server, false},
        {l.settingsVersion(), buildVersion(), false},
    };
    for (const auto& fact : rows) {
        auto* row = new Figure(fact.label, fact.value, false, share);
        if (fact.words)
            row->setWordsValue();
        m_tillGroup->add(row);
    }
}

// Builds the sync group again from the current status: the pending and held counts, the last sync,
// then the buttons. It runs for a change of the sync state or of the staff session, and after each
// arrange.
void SettingsScreen::refreshSync()
{
    if (!m_syncGroup)
        return;
    m_syncGroup->clear();
    const AppLocalizations l = AppLocalizations::of(this);
    const SyncStatus& status = providers().read(syncControllerProvider);
    // The time is read once per refresh, and lastSyncText compares its date with that of the sync.
    // A text that shows only the time of day therefore stays as it is past midnight until the next
    // refresh.
    const WallTime now = providers().read(wallClockProvider)();
    const int share = windowLayout().layout == SellLayout::desktop ? 3 : 1;
    auto* last =
        new Figure(l.settingsLastSync(), lastSyncText(l, status.lastSync, now), false, share);
    last->setObjectName(QStringLiteral("settings-last-sync"));
    m_syncGroup->add(
        new Figure(l.settingsPending(), QString::number(status.pending), false, share));
    m_syncGroup->add(new Figure(l.settingsHeld(), QString::number(status.held), false, share));
    m_syncGroup->add(last);

    const bool phone = windowLayout().layout == SellLayout::phone;
    const int height = windowLayout().layout == SellLayout::desktop ? 40 : 48;
    auto* buttons = new QWidget;
    // The buttons stand one above the other on a phone and side by side elsewhere.
    auto* row = new QBoxLayout(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, buttons);
    row->setContentsMargins(0, 12, 0, 0);
    row->setSpacing(8);
    auto* syncNow = themedButton(QStringLiteral("sync-now"), l.syncNow(), ButtonLook::filled);
    syncNow->setMinimumHeight(height);
    // Disabled while a sync runs; the watch on the sync controller brings the refresh that enables
    // it again.
    syncNow->setEnabled(!status.syncing);
    setButtonIcon(syncNow, Icon::sync);
    connect(syncNow, &QPushButton::clicked, this, [this] {
        startTask(this, providers(), providers().notifier(syncControllerProvider).syncNow(true));
    });
    row->addWidget(syncNow);
    if (providers().read(staffSessionProvider)) {
        QPushButton* signOut =
            themedButton(QStringLiteral("sign-out"), l.signOut(), ButtonLook::outlined);
        signOut->setMinimumHeight(height);
        connect(signOut, &QPushButton::clicked, this,
                [this] { providers().notifier(staffSessionProvider).signOut(); });
        row->addWidget(signOut);
    }
    // Keeps the buttons together at the start of the row; in the phone's vertical layout no filler
    // is needed.
    if (!phone)
        row->addStretch(1);
    m_syncGroup->add(buttons);
}

} // namespace pos::app
