// The page "Printer and cash drawer": edits a copy of the hardware settings, stored whenever an
// action (check, test page, drawer) runs; leaving without one drops the edits.
#include "pos_app/screens/hardware/printer_settings_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/state/print_state.h"
#include "pos_app/state/printer_settings_actions.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_back_button.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/progress_spinner.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"
#include "pos_hardware/hardware_exception.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// The switch has no default, so the compiler can warn when a new connection kind is left out. The
// empty text at the end is reached only by a value outside the enumeration.
QString connectionText(const AppLocalizations& l, PrinterConnection connection)
{
    switch (connection) {
    case PrinterConnection::none:
        return l.connectionNone();
    case PrinterConnection::windows:
        return l.connectionWindows();
    case PrinterConnection::network:
        return l.connectionNetwork();
    case PrinterConnection::bluetooth:
        return l.connectionBluetooth();
    case PrinterConnection::usb:
        return l.connectionUsb();
    }
    return {};
}

// No text means that there is no advice for this connection. refresh reads that as the sign to
// hide the whole troubleshooting part, heading and divider included, so a kind without advice
// leaves no empty section behind.
std::optional<QString> troubleText(const AppLocalizations& l, PrinterConnection connection)
{
    switch (connection) {
    case PrinterConnection::windows:
        return l.troubleWindows();
    case PrinterConnection::network:
        return l.troubleNetwork();
    case PrinterConnection::bluetooth:
        return l.troubleBluetooth();
    case PrinterConnection::usb:
        return l.troubleUsb();
    case PrinterConnection::none:
        break;
    }
    return std::nullopt;
}

// An unknown status is not treated as a failure: the printer was reached but did not say how it
// is, so it leaves the switch and gets the "connected" wording at the end.
QString statusText(const AppLocalizations& l, hw::PrinterStatus status)
{
    switch (status) {
    case hw::PrinterStatus::ready:
        return l.printerReady();
    case hw::PrinterStatus::paperOut:
        return l.printerPaperOut();
    case hw::PrinterStatus::offline:
        return l.printerOffline();
    case hw::PrinterStatus::unknown:
        break;
    }
    return l.printerConnectedUnknown();
}

// Decides both whether search() asks for printers and whether refresh() shows the list of them, so
// the two cannot disagree. A network printer is given by typed host and port instead, and "none"
// has nothing to look for.
bool searches(PrinterConnection connection)
{
    return connection == PrinterConnection::windows || connection == PrinterConnection::bluetooth ||
        connection == PrinterConnection::usb;
}

// Installs the layout on its owner, which then owns it. That is why callers may drop the returned
// pointer, as printerListPart does, and fetch it again through layout().
QVBoxLayout* column(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

ThemedText* heading(const QString& text)
{
    return new ThemedText(text, TextRole::titleMedium);
}

QPushButton* button(const QString& text, const QString& key, ButtonLook look)
{
    QPushButton* made = themedButton(key, text, look);
    made->setMinimumHeight(40);
    return made;
}

} // namespace

// Shows only a spinner and starts load(), which replaces it with the real page once the settings
// are there. Until then m_working is empty and the part pointers are null, which is why refresh()
// returns early in that state.
PrinterSettingsScreen::PrinterSettingsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("printer-settings"));
    auto* layout = column(this, 0);
    m_loading = new ProgressSpinner;
    m_loading->setObjectName(QStringLiteral("printer-settings-loading"));
    layout->addWidget(m_loading, 1, Qt::AlignCenter);
    startTask(this, m_providers, load());
}

// Waits for the stored settings, takes them as the working copy, builds the page and then runs the
// first search. The order matters: build() creates the fields filled next, and refresh() needs
// both the copy and the page.
QCoro::Task<> PrinterSettingsScreen::load()
{
    // The page can be closed while the settings are awaited. The guarded pointer turns null then,
    // and the coroutine must stop before it touches any member.
    const QPointer self(this);
    HardwareSettings stored = co_await settledValue(m_providers, hardwareSettingsProvider);
    if (!self)
        co_return;
    m_working = std::move(stored);
    build(AppLocalizations::of(this));
    // Host and port are put into their fields only here. refresh() leaves them alone, so text
    // being typed is not overwritten when another control changes; run() reads the fields back
    // when an action starts.
    m_host->setText(QString::fromStdString(m_working->host));
    m_port->setText(QString::number(m_working->port));
    refresh();
    co_await search();
}

// Runs once, from load(). The parts are created without regard to the current settings; which of
// them are visible, checked or enabled is left to the refresh() that follows.
void PrinterSettingsScreen::build(const AppLocalizations& l)
{
    // Deleting the spinner also takes it out of the layout, so the scroll area added below gets
    // the whole page.
    delete m_loading;
    m_loading = nullptr;
    m_page = new QWidget;
    auto* page = new QVBoxLayout(m_page);
    page->setContentsMargins(24, 24, 24, 24);
    page->setSpacing(20);
    auto* title = new ThemedText(l.printerSettingsTitle(), TextRole::headlineSmall);
    title->setObjectName(QStringLiteral("printer-settings-title"));
    page->addWidget(titleRow(title));
    page->addWidget(connectionPart(l));
    page->addWidget(addressPart(l));
    page->addWidget(printerListPart(l));
    page->addWidget(paperPart(l));
    page->addWidget(actionsPart(l));
    page->addWidget(troubleshootingPart(l));
    page->addStretch(1);
    auto* scroll = new PageScrollArea;
    scroll->setPage(m_page);
    layout()->addWidget(scroll);
    // Shown now: added to a page already on screen it would only appear a turn later.
    scroll->show();
}

// Makes one checkable chip for each connection that offeredPrinterConnections returns and keeps it
// with its value in m_chips, where refresh() looks up which one to mark.
QWidget* PrinterSettingsScreen::connectionPart(const AppLocalizations& l)
{
    auto* part = new QWidget;
    auto* list = column(part, 8);
    list->addWidget(heading(l.syncConnection()));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(8, 8, false, chips);
    for (const PrinterConnection connection : offeredPrinterConnections(m_providers)) {
        auto* chip = new QPushButton(connectionText(l, connection));
        chip->setObjectName(QStringLiteral("printer-connection-") +
                            QString::fromLatin1(connectionName(connection)));
        chip->setProperty("variant", QStringLiteral("chip"));
        chip->setCheckable(true);
        // Keeps the Enter key from pressing a chip when the page sits in a dialog, where push
        // buttons are otherwise auto-default.
        chip->setAutoDefault(false);
        // The chip shows the stored choice; a tap chooses and searches again even when it is
        // already the choice, so it never unchecks itself.
        connect(chip, &QPushButton::clicked, this,
                [this, connection] { chooseConnection(connection); });
        m_chips.emplace_back(connection, chip);
        flow->addWidget(chip);
    }
    list->addWidget(chips);
    return part;
}

// Host and port share one widget, so refresh() can show or hide them together; they are visible
// for a network connection only.
QWidget* PrinterSettingsScreen::addressPart(const AppLocalizations& l)
{
    m_address = new QWidget;
    auto* row = new QHBoxLayout(m_address);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_host = new QLineEdit;
    m_host->setObjectName(QStringLiteral("printer-host"));
    m_host->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    // Host names and port numbers read left to right, also when the window runs right to left.
    m_host->setLayoutDirection(Qt::LeftToRight);
    m_port = new QLineEdit;
    m_port->setObjectName(QStringLiteral("printer-port"));
    m_port->setInputMethodHints(Qt::ImhDigitsOnly);
    // Lets in digits only, but also an empty field, since the pattern accepts no characters at
    // all. The text is handed on as it stands to storedPrinterSettings in run().
    m_port->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_port));
    m_port->setLayoutDirection(Qt::LeftToRight);
    // The stretch factors share the width three to one: of 400 pixels left after the gap, the host
    // gets about 300 and the port about 100.
    row->addWidget(captioned(l.printerHostLabel(), m_host), 3);
    row->addWidget(captioned(l.printerPortLabel(), m_port), 1);
    return m_address;
}

// Lays out heading, refresh button, progress bar, "none found" line and an empty container for the
// rows. refreshPrinters() chooses between bar, line and rows according to m_found.
QWidget* PrinterSettingsScreen::printerListPart(const AppLocalizations& l)
{
    m_printerList = new QWidget;
    auto* list = column(m_printerList, 8);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(heading(l.printerChoose()), 1, Qt::AlignVCenter);
    auto* again = button(l.printerRefresh(), QStringLiteral("printer-refresh"), ButtonLook::text);
    setButtonIcon(again, Icon::sync);
    connect(again, &QPushButton::clicked, this, [this] { startTask(this, m_providers, search()); });
    top->addWidget(again, 0, Qt::AlignVCenter);
    list->addLayout(top);
    m_searching = new QProgressBar;
    m_searching->setObjectName(QStringLiteral("printer-searching"));
    // Minimum and maximum both zero make Qt show a moving busy bar without a percentage, as the
    // length of a search is not known.
    m_searching->setRange(0, 0);
    m_searching->setTextVisible(false);
    list->addWidget(m_searching);
    m_noneFound = new ThemedText(l.printerNoneFound(), TextRole::bodyMedium,
                                 ColorRef::role(&ColorScheme::onSurfaceVariant));
    m_noneFound->setObjectName(QStringLiteral("printer-none-found"));
    list->addWidget(m_noneFound);
    m_foundRows = new QWidget;
    // The container needs its layout from the start, because refreshPrinters() takes it with
    // layout() and uses it without a check.
    column(m_foundRows, 0);
    list->addWidget(m_foundRows);
    return m_printerList;
}

QWidget* PrinterSettingsScreen::paperPart(const AppLocalizations& l)
{
    m_paper = new QWidget;
    auto* list = column(m_paper, 8);
    list->addWidget(heading(l.paperLabel()));
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_mm58 = segmentButton(l.paper58(), QStringLiteral("paper-mm58"));
    m_mm80 = segmentButton(l.paper80(), QStringLiteral("paper-mm80"));
    for (const auto& [segment, width] :
         {std::pair{m_mm58, hw::PaperWidth::mm58}, std::pair{m_mm80, hw::PaperWidth::mm80}}) {
        connect(segment, &QPushButton::clicked, this, [this, width] {
            // copyWith names only the paper, so the other settings of the copy stay as they are.
            // refresh() then sets both segments from the copy, which keeps exactly the chosen
            // width marked whatever the click did to the button itself.
            m_working = m_working->copyWith({.paper = width});
            refresh();
        });
        segments->addWidget(segment);
    }
    segments->addStretch(1);
    list->addLayout(segments);

    // The tap reports; refresh shows the working copy's value.
    m_autoPrint = new ChoiceTile(ChoiceTile::Mark::toggle, [this] {
        m_working = m_working->copyWith({.autoPrint = !m_working->autoPrint});
        refresh();
    });
    m_autoPrint->setObjectName(QStringLiteral("auto-print"));
    m_autoPrint->setTexts(l.autoPrintLabel());
    list->addWidget(m_autoPrint);
    m_drawer = new ChoiceTile(ChoiceTile::Mark::toggle, [this] {
        m_working = m_working->copyWith({.drawer = !m_working->drawer});
        refresh();
    });
    m_drawer->setObjectName(QStringLiteral("drawer"));
    m_drawer->setTexts(l.drawerLabel(), l.drawerHelp());
    list->addWidget(m_drawer);
    return m_paper;
}

// Save is kept apart from the three printer actions: those disappear when no printer is connected,
// while Save must stay so that the choice "none" can be stored as well.
QWidget* PrinterSettingsScreen::actionsPart(const AppLocalizations& l)
{
    auto* part = new QWidget;
    auto* list = column(part, 12);
    auto* buttons = new QWidget;
    auto* flow = new FlowLayout(8, 8, false, buttons);
    m_save = button(l.accSave(), QStringLiteral("printer-save"), ButtonLook::filled);
    connect(m_save, &QPushButton::clicked, this, [this] { start(Action::save); });
    flow->addWidget(m_save);
    const struct {
        QString text;
        const char* key;
        Action action;
    } printerActions[] = {
        {l.checkPrinterButton(), "printer-check", Action::check},
        {l.testPrintButton(), "printer-test-page", Action::testPage},
        {l.testDrawerButton(), "printer-open-drawer", Action::openDrawer},
    };
    for (const auto& entry : printerActions) {
        auto* action = button(entry.text, QString::fromLatin1(entry.key), ButtonLook::outlined);
        connect(action, &QPushButton::clicked, this, [this, a = entry.action] { start(a); });
        m_printerActions.push_back(action);
        flow->addWidget(action);
    }
    // Relies on the drawer entry being the last in the table above. Another entry put after it
    // would make refresh() tie the wrong button to the drawer setting.
    m_openDrawer = m_printerActions.back();
    list->addWidget(buttons);
    m_infoLine = new ThemedText({}, TextRole::bodyMedium);
    m_infoLine->setMaxLines(0);
    m_infoLine->setObjectName(QStringLiteral("printer-info"));
    list->addWidget(m_infoLine);
    m_errorLine = new ErrorText;
    m_errorLine->setObjectName(QStringLiteral("printer-error"));
    list->addWidget(m_errorLine);
    return part;
}

QWidget* PrinterSettingsScreen::troubleshootingPart(const AppLocalizations& l)
{
    m_troubleshooting = new QWidget;
    auto* list = column(m_troubleshooting, 8);
    auto* line = new QFrame;
    line->setProperty("variant", QStringLiteral("divider"));
    list->addWidget(line);
    list->addWidget(heading(l.troubleshootingTitle()));
    m_troubleText =
        new ThemedText({}, TextRole::bodyMedium, ColorRef::role(&ColorScheme::onSurfaceVariant));
    m_troubleText->setObjectName(QStringLiteral("printer-troubleshooting"));
    m_troubleText->setMaxLines(0);
    list->addWidget(m_troubleText);
    return m_troubleshooting;
}

// Starts a search for every kind, also for one that is not searched: search() then outdates a
// search still running for the previous connection and clears its list.
void PrinterSettingsScreen::chooseConnection(PrinterConnection connection)
{
    m_working = m_working->copyWith({.connection = connection});
    refresh();
    startTask(this, m_providers, search());
}

// Name and address are replaced together, since refreshPrinters() marks a row only when both
// match. Only the rows are rebuilt, as no other part depends on the chosen printer.
void PrinterSettingsScreen::choosePrinter(const FoundPrinter& printer)
{
    m_working = m_working->copyWith({.printerName = printer.name.toStdString(),
                                     .printerAddress = printer.address.toStdString()});
    refreshPrinters();
}

// Finds printers for the connection in the working copy. Each call takes a new ticket, and only
// the holder of the newest one may write its result: if a Bluetooth search is overtaken by a USB
// one, the Bluetooth result is dropped whenever it arrives.
QCoro::Task<> PrinterSettingsScreen::search()
{
    // Counted also when nothing is searched: a search of the connection chosen before must not
    // bring its list or failure to this one.
    const LoadGeneration::Ticket search = m_search.next();
    if (!m_working || !searches(m_working->connection)) {
        m_found.reset();
        refresh();
        co_return;
    }
    // An empty m_found means "still searching", so this refresh shows the busy bar and removes the
    // old rows and the old error before the wait begins.
    m_found.reset();
    m_error.reset();
    refresh();
    const QPointer self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    std::vector<FoundPrinter> found;
    // The failure is held locally until the ticket has been checked; written to m_error in the
    // handler, it could show an outdated search's error under the new connection.
    std::optional<QString> failure;
    try {
        found = co_await findPrinters(m_providers, m_working->connection);
    } catch (const hw::HardwareException& error) {
        failure = hardwareMessage(l, error);
    }
    // The pointer must be tested first, because m_search belongs to the page and may no longer be
    // read once the page has gone.
    if (!self || !m_search.isNewest(search))
        co_return;
    // Set after a failure too, then with an empty list. That ends the busy bar, and the "none
    // found" line appears together with the error text.
    m_found = std::move(found);
    if (failure)
        m_error = failure;
    refresh();
}

void PrinterSettingsScreen::start(Action action)
{
    startTask(this, m_providers, run(action));
}

// Stores the settings first and performs the action afterwards, for every action. Page members are
// touched only while the page lives, but the coroutine itself goes on without it, so a started
// save is still followed by its test page or drawer.
QCoro::Task<> PrinterSettingsScreen::run(Action action)
{
    const QPointer self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    // Joins the working copy with the typed host and port. The record is taken before the first
    // wait, so edits made while the action runs do not change what is stored or checked.
    const HardwareSettings stored =
        storedPrinterSettings(*m_working, m_host->text(), m_port->text());
    // A reference of its own, since m_providers cannot be read through the page after it has been
    // deleted during a wait.
    Providers& providers = m_providers;
    // With the refresh below this disables Save and the printer actions, so no second run can be
    // started from them until this one ends.
    m_busy = true;
    m_info.reset();
    m_error.reset();
    refresh();
    try {
        co_await providers.notifier(hardwareSettingsProvider).save(stored);
        if (self) {
            // Reported before the action itself runs. If the printer then fails, this message
            // stays and the error appears beside it, which tells that the settings were stored
            // although the printer did not answer.
            m_info = l.catSaved();
            refresh();
        }
        QString result = co_await perform(providers, action, stored, l);
        if (self)
            m_info = std::move(result);
    } catch (const hw::HardwareException& failure) {
        if (self)
            m_error = hardwareMessage(l, failure);
    } catch (...) {
        // Failures of other kinds are not worded here; they are passed on to whoever runs the
        // task. The buttons have to be released first, or the page would stay blocked.
        if (self) {
            m_busy = false;
            refresh();
        }
        throw;
    }
    if (self) {
        m_busy = false;
        refresh();
    }
}

// Settings and texts are taken by value, so they live in the coroutine's own frame across its
// waits. The check gets the record directly; the test page and the drawer are given only the
// providers, after run() has stored it.
QCoro::Task<QString> PrinterSettingsScreen::perform(Providers& providers, Action action,
                                                    HardwareSettings stored, AppLocalizations l)
{
    switch (action) {
    case Action::save:
        break;
    case Action::check:
        co_return statusText(l, co_await checkPrinter(providers, std::move(stored)));
    case Action::testPage:
        co_await printTestPage(providers, l);
        co_return l.printed();
    case Action::openDrawer:
        // A refusal comes back as false and becomes an ordinary message, not an error. The
        // co_await binds before the conditional, so it is the awaited answer that is tested.
        co_return co_await openDrawerAsManager(providers) ? l.drawerOpened()
                                                          : l.drawerManagersOnly();
    }
    co_return l.catSaved();
}

// Sets each part anew from m_working, m_found, m_busy, m_info and m_error, so a handler needs only
// to change the state and call this. Before build() has run there is nothing to set and it
// returns.
void PrinterSettingsScreen::refresh()
{
    if (!m_working || !m_page)
        return;
    const HardwareSettings& working = *m_working;
    const AppLocalizations l = AppLocalizations::of(this);
    for (const auto& [connection, chip] : m_chips)
        chip->setChecked(connection == working.connection);
    const bool printer = working.connection != PrinterConnection::none;
    m_address->setVisible(working.connection == PrinterConnection::network);
    m_printerList->setVisible(searches(working.connection));
    m_paper->setVisible(printer);
    m_mm58->setChecked(working.paper == hw::PaperWidth::mm58);
    m_mm80->setChecked(working.paper == hw::PaperWidth::mm80);
    m_autoPrint->setChecked(working.autoPrint);
    m_drawer->setChecked(working.drawer);
    m_save->setEnabled(!m_busy);
    for (QPushButton* action : m_printerActions) {
        // With a USB printer and the drawer switched off, check and test page show and the drawer
        // button is hidden. With the connection "none" all three are hidden.
        action->setVisible(printer && (action != m_openDrawer || working.drawer));
        action->setEnabled(!m_busy);
    }
    m_infoLine->setText(m_info.value_or(QString()));
    m_infoLine->setVisible(m_info.has_value());
    m_errorLine->setText(m_error);
    const std::optional<QString> trouble = troubleText(l, working.connection);
    m_troubleshooting->setVisible(trouble.has_value());
    m_troubleText->setText(trouble.value_or(QString()));
    refreshPrinters();
}

// Reads three states from m_found: no value shows the busy bar, an empty list the "none found"
// line, a filled list its rows. The rows are rebuilt from nothing on each call, so a changed
// choice needs no separate update.
void PrinterSettingsScreen::refreshPrinters()
{
    m_searching->setVisible(!m_found);
    m_noneFound->setVisible(m_found && m_found->empty());
    QLayout* rows = m_foundRows->layout();
    while (QLayoutItem* item = rows->takeAt(0)) {
        // Deleted later: the tap that chose a printer may be running inside its row.
        if (QWidget* row = item->widget()) {
            row->hide();
            // The old row lives on until the event loop deletes it. Without its name it cannot be
            // confused with the new row that takes the same number below.
            row->setObjectName({});
            row->deleteLater();
        }
        // takeAt hands the layout item over to the caller; the item does not delete the widget it
        // holds.
        delete item;
    }
    if (!m_found)
        return;
    for (std::size_t i = 0; i < m_found->size(); ++i) {
        const FoundPrinter& found = (*m_found)[i];
        // Both must match: of two found entries with the same address but different names, only
        // the stored one is marked.
        const bool chosen = found.address.toStdString() == m_working->printerAddress &&
            found.name.toStdString() == m_working->printerName;
        // Its address under the name, unless that is the name again (a print queue).
        auto* row =
            new ChoiceTile(ChoiceTile::Mark::radio, [this, found] { choosePrinter(found); });
        row->setTexts(found.name, found.address != found.name ? found.address : QString());
        row->setChecked(chosen);
        row->setObjectName(QStringLiteral("printer-found-%1").arg(i));
        rows->addWidget(row);
        row->show();
    }
}

} // namespace pos::app
