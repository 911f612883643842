// The shift page: its opening time, running figures and cash movements, cash in and out through
// the cash dialog, and the counted close that records the Z report.
#include "pos_app/screens/shift/shift_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/shift/cash_dialog.h"
#include "pos_app/screens/shift/shift_figures.h"
#include "pos_app/screens/shift/shift_views.h"
#include "pos_app/screens/shift/z_report_summary.h"
#include "pos_app/screens/till/screen_printing.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/till_context.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/focus_when_shown.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/whole_placeholder.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

QFrame* divider()
{
    auto* line = new QFrame;
    line->setProperty("variant", QStringLiteral("divider"));
    return line;
}

// Installs the layout on `owner` at once, so a later `owner->layout()` returns it; arrange()
// relies on that for the screen's own column. One margin value serves all four sides.
QVBoxLayout* column(QWidget* owner, int margin = 0, int spacing = 12)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

// Adds `widget` to a layout of a page that may be shown already, and shows it at once rather
// than on the next turn of the event loop.
void place(QBoxLayout* layout, QWidget* widget)
{
    layout->addWidget(widget);
    widget->show();
}

// Empties a layout. The widgets go later: the one whose signal asked for this may be among them.
void clear(QLayout* layout)
{
    // takeAt(0) hands over the layout item but leaves the widget with its parent, so the two are
    // disposed of separately: the item is deleted here and the widget goes through retire().
    while (QLayoutItem* item = layout->takeAt(0)) {
        retire(item->widget());
        delete item;
    }
}

QPushButton* button(const QString& text, const char* key, ButtonLook look)
{
    return themedButton(QString::fromLatin1(key), text, look);
}

// Two different states give null: no data has arrived, or the data says that no shift is open. A
// caller that must tell them apart looks at isLoading(), as arrange() does. The pointer refers
// into the provider's value, so use it at once and don't keep it across a suspension.
const Shift* openShiftOf(Providers& providers)
{
    const auto& value = providers.read(openShiftProvider);
    const auto* shift = value.dataOrNull();
    return shift && *shift ? &**shift : nullptr;
}

QCoro::Task<> openDrawer(QWidget* host, Providers& providers)
{
    co_await afterCashDocument(host, providers, true);
}

} // namespace

// Lays down the one permanent layout, then ties each provider to the smallest part that depends on
// it. A change of the open shift rebuilds the whole page through arrange(), while the other three
// refill only their own section, so a new summary or movement leaves the fields a person is typing
// in untouched. The summary feeds both the figures and the reconciliation, hence two calls.
ShiftScreen::ShiftScreen(Providers& providers, QWidget* parent) : AdaptiveView(providers, parent)
{
    setObjectName(QStringLiteral("shift-screen"));
    column(this, 0, 0);
    m_shiftWatch = providers.listen(openShiftProvider, [this] { rearrange(); });
    m_summaryWatch = providers.listen(shiftSummaryProvider, [this] {
        refreshFigures();
        refreshReconciliation();
    });
    m_movementsWatch = providers.listen(cashMovementsProvider, [this] { refreshMovements(); });
    // The approvers' names come from the staff list, which may load after the movements.
    m_staffWatch = providers.listen(staffMembersProvider, [this] { refreshMovements(); });
}

// Builds the page anew for the current shift and window. Widgets don't survive this; the typed
// lines, note, error, busy flag and fold state do, because they live in plain members from which
// the new widgets are filled. The sections are built first as empty containers, then the refresh
// methods fill them.
void ShiftScreen::arrange(const WindowLayout& till)
{
    // Must be read before the old page is retired, since the answer is the object name of a field
    // inside that page.
    const QString focused = fieldToFocus();
    retire(m_page);
    // The refresh methods take a null container as "nothing to fill". Without this reset, a
    // provider change arriving while no shift is open would write into layouts of the retired
    // page.
    m_figures = m_movements = m_lineRows = m_reconciliation = nullptr;
    m_lineWidgets.clear();
    m_noteField = nullptr;
    m_errorText = nullptr;
    m_closeButton = nullptr;
    m_page = new QWidget;
    layout()->addWidget(m_page);
    const AppLocalizations l = AppLocalizations::of(this);
    const Shift* shift = openShiftOf(providers());
    if (!shift) {
        auto* page = column(m_page);
        // While the provider is still loading the page stays blank, so the message about a missing
        // shift doesn't flash up before the answer is known.
        if (!providers().read(openShiftProvider).isLoading()) {
            auto* none = new ThemedText(l.noOpenShift(), TextRole::bodyLarge);
            none->setObjectName(QStringLiteral("no-open-shift"));
            none->setAlignment(Qt::AlignHCenter);
            page->addWidget(none, 0, Qt::AlignCenter);
        }
        m_page->show();
        return;
    }
    const int margin = till.layout == SellLayout::phone ? 16 : 24;
    auto* overview = new QWidget;
    auto* left = column(overview, margin, 16);
    left->addWidget(header(l, *shift));
    auto* figures = new QWidget;
    m_figures = column(figures, 0, 0);
    left->addWidget(figures);
    left->addWidget(divider());
    left->addWidget(movementsSection(l, till));

    auto* count = countSection(l, till);
    auto* page = new QHBoxLayout(m_page);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // The split goes by the width class, not by the layout kind used for margins and button sizes.
    // Each half gets its own scroll area, so a long list of movements doesn't push the count out
    // of view; in narrower windows the count follows the movements in a single scrolling column.
    if (till.width == LayoutClass::expanded) {
        left->addStretch(1);
        auto* leftScroll = new PageScrollArea;
        leftScroll->setPage(overview);
        auto* side = new RoundedBox(ColorRef::role(&ColorScheme::surfaceContainerLow), 0);
        side->setObjectName(QStringLiteral("shift-count"));
        auto* sideColumn = column(side, margin);
        sideColumn->addWidget(count);
        sideColumn->addStretch(1);
        auto* rightScroll = new PageScrollArea;
        rightScroll->setPage(side);
        auto* line = new RoundedBox(ColorRef::role(&ColorScheme::outlineVariant), 0);
        line->setFixedWidth(1);
        page->addWidget(leftScroll, 1);
        page->addWidget(line);
        page->addWidget(rightScroll, 1);
    } else {
        left->addWidget(divider());
        if (till.layout == SellLayout::tablet) {
            auto* card = new QFrame;
            card->setProperty("variant", QStringLiteral("flat-card"));
            card->setObjectName(QStringLiteral("shift-count"));
            column(card, 16)->addWidget(count);
            left->addWidget(card);
        } else {
            count->setObjectName(QStringLiteral("shift-count"));
            left->addWidget(count);
        }
        left->addStretch(1);
        auto* scroll = new PageScrollArea;
        scroll->setPage(overview);
        page->addWidget(scroll);
    }
    refreshFigures();
    refreshMovements();
    // Also fills the reconciliation, through lineEdited(), so that needs no call of its own here.
    // It has to run before focusField(), because the count fields it creates are among those
    // looked up by name.
    refreshLines();
    m_page->show();
    focusField(focused);
}

// Gives an object name rather than a pointer, because the widget itself is about to be replaced.
// With the cursor in the second line's count this returns "denomination-count-1", which the
// rebuilt row carries again. An empty name means that the focus is left alone.
QString ShiftScreen::fieldToFocus() const
{
    const QWidget* focused = window()->focusWidget();
    if (m_page && focused && m_page->isAncestorOf(focused))
        return focused->objectName();
    // The count is what a person comes here to type.
    return m_countShown ? QString() : QStringLiteral("denomination-value-0");
}

void ShiftScreen::focusField(const QString& name)
{
    // A screen whose shift is read already is laid out before it is shown, and again as it
    // shows: a field takes the focus only once it is on screen, so the count waits for that.
    m_countShown = m_countShown || isVisible();
    if (name.isEmpty())
        return;
    // The named field may have no counterpart in the new page, in which case nothing is focused.
    if (auto* field = m_page->findChild<QWidget*>(name))
        focusWhenShown(field);
}

QWidget* ShiftScreen::header(const AppLocalizations& l, const Shift& shift) const
{
    const QString date = longDate(l, localTime(shift.openedAt()).date());
    auto* text = new ThemedText(l.shiftOpenSince(ltrIsolated(date)), TextRole::titleMedium);
    text->setObjectName(QStringLiteral("shift-open-since"));
    text->setMaxLines(0);
    return text;
}

// Replaces the whole figures block on each summary change. Until there is a summary, a progress
// bar stands in its place; tablet and desktop then get all the figures, and a phone gets net sales
// with the rest behind a foldable entry.
void ShiftScreen::refreshFigures()
{
    if (!m_figures)
        return;
    clear(m_figures);
    const AppLocalizations l = AppLocalizations::of(this);
    const auto& value = providers().read(shiftSummaryProvider);
    const auto* summary = value.dataOrNull();
    if (!summary || !*summary) {
        auto* loading = new QProgressBar;
        // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a percentage.
        loading->setRange(0, 0);
        loading->setTextVisible(false);
        place(m_figures, loading);
        return;
    }
    if (windowLayout().layout != SellLayout::phone) {
        place(m_figures,
              new ShiftFigures(l, **summary, windowLayout().layout == SellLayout::desktop));
        return;
    }
    place(m_figures, shiftFigure(l, ShiftFigure::netSales, **summary));
    // The entry is created again with every new summary, so its open state is kept in
    // m_allFiguresOpen. Otherwise an opened list would fold up whenever a figure changed.
    auto* all = new ExpandableEntry(l.shiftAllFigures(), m_allFiguresOpen,
                                    new ShiftFigures(l, **summary, false));
    all->setObjectName(QStringLiteral("shift-all-figures"));
    connect(all, &ExpandableEntry::toggled, this, [this](bool open) { m_allFiguresOpen = open; });
    place(m_figures, all);
}

QWidget* ShiftScreen::movementsSection(const AppLocalizations& l, const WindowLayout& till)
{
    auto* section = new QWidget;
    auto* layout = column(section);
    layout->addWidget(new ThemedText(l.cashMovementsTitle(), TextRole::titleMedium));
    auto* cashIn = button(l.cashInButton(), "cash-in", ButtonLook::outlined);
    auto* cashOut = button(l.cashOutButton(), "cash-out", ButtonLook::outlined);
    const int height = till.layout == SellLayout::desktop ? 40 : 48;
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (QPushButton* each : {cashIn, cashOut}) {
        setButtonIcon(each, each == cashIn ? Icon::plus : Icon::minus);
        each->setMinimumHeight(height);
        // On a phone the two buttons share the row equally; elsewhere they keep their natural
        // width and the stretch added below takes up the rest.
        buttons->addWidget(each, till.layout == SellLayout::phone ? 1 : 0);
    }
    if (till.layout != SellLayout::phone)
        buttons->addStretch(1);
    connect(cashIn, &QPushButton::clicked, this,
            [this] { startTask(this, providers(), moveCash(core::CashMovementType::cashIn)); });
    connect(cashOut, &QPushButton::clicked, this,
            [this] { startTask(this, providers(), moveCash(core::CashMovementType::cashOut)); });
    layout->addLayout(buttons);
    auto* list = new QWidget;
    // Stays empty here; refreshMovements() fills it once the page is built and again whenever the
    // movements or the staff list change.
    m_movements = column(list, 0, 0);
    layout->addWidget(list);
    return section;
}

// Rebuilds the list from scratch. With no data or no rows the section shows just its title and
// buttons. Desktop gets one table for all rows, the other layouts one entry per movement.
void ShiftScreen::refreshMovements()
{
    if (!m_movements)
        return;
    clear(m_movements);
    const auto& value = providers().read(cashMovementsProvider);
    const auto* rows = value.dataOrNull();
    if (!rows || rows->empty())
        return;
    const AppLocalizations l = AppLocalizations::of(this);
    const auto* known = providers().read(staffMembersProvider).dataOrNull();
    // Movements don't wait for the staff list: with an empty list the approvers appear by id, and
    // the staff subscription calls this again to put the names in.
    const std::vector<StaffMember> staff = known ? *known : std::vector<StaffMember>{};
    if (windowLayout().layout == SellLayout::desktop) {
        place(m_movements, new MovementsTable(l, *rows, staff));
        return;
    }
    for (const CashMovementRow& row : *rows)
        place(m_movements,
              new MovementEntry(l, row, staff, windowLayout().layout == SellLayout::phone));
}

// Builds the fixed parts of the count: title, hint, add button, note, error and close button. The
// lines and the reconciliation get empty containers, so they can be refilled on their own while
// the note field keeps its text and cursor.
QWidget* ShiftScreen::countSection(const AppLocalizations& l, const WindowLayout& till)
{
    auto* section = new QWidget;
    auto* layout = column(section);
    layout->addWidget(new ThemedText(l.closeShiftTitle(), TextRole::titleMedium));
    auto* hint = new ThemedText(l.countTitle(), TextRole::bodyMedium,
                                ColorRef::role(&ColorScheme::onSurfaceVariant));
    hint->setMaxLines(0);
    layout->addWidget(hint);
    auto* rows = new QWidget;
    m_lineRows = column(rows, 0, 8);
    layout->addWidget(rows);
    auto* add = button(l.addDenomination(), "add-denomination", ButtonLook::text);
    setButtonIcon(add, Icon::plus);
    connect(add, &QPushButton::clicked, this, [this] { addRow(); });
    layout->addWidget(add, 0, Qt::AlignLeading);

    auto* reconciliation = new QWidget;
    m_reconciliation = column(reconciliation, 0, 0);
    layout->addWidget(reconciliation);

    // The field starts from m_note and writes each change back to it, so the note outlives a
    // rebuild, for example when the window is resized.
    m_noteField = new QLineEdit(m_note);
    m_noteField->setObjectName(QStringLiteral("close-note"));
    m_noteField->setAccessibleName(l.closeNoteLabel());
    m_noteField->setMaxLength(noteLimit);
    connect(m_noteField, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_note = text; });
    layout->addWidget(captioned(l.closeNoteLabel(), m_noteField));

    m_errorText = new ErrorText(m_error);
    m_errorText->setObjectName(QStringLiteral("shift-close-error"));
    layout->addWidget(m_errorText);
    m_closeButton = button(l.closeShiftButton(), "close-shift", ButtonLook::filled);
    // A rebuild may happen while a close is still running; the new button must then start out
    // disabled.
    m_closeButton->setEnabled(!m_busy);
    connect(m_closeButton, &QPushButton::clicked, this,
            [this] { startTask(this, providers(), close()); });
    if (till.layout == SellLayout::desktop) {
        layout->addWidget(m_closeButton, 0, Qt::AlignLeading);
    } else {
        m_closeButton->setMinimumHeight(56);
        layout->addWidget(m_closeButton);
    }
    return section;
}

// Recreates one row per entry of m_lines. It is needed whenever the number of lines changes,
// because each row's handlers and object names hold a fixed index. Plain typing goes through
// lineEdited() instead, which leaves the fields, and so the cursor, in place.
void ShiftScreen::refreshLines()
{
    if (!m_lineRows)
        return;
    clear(m_lineRows);
    m_lineWidgets.clear();
    const AppLocalizations l = AppLocalizations::of(this);
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        place(m_lineRows, lineRow(l, i, windowLayout().layout == SellLayout::desktop));
    lineEdited();
}

// Builds the row for m_lines[index] and appends its widgets to m_lineWidgets. Rows must be built
// in ascending order, starting from an empty vector, so that both vectors share the same index.
QWidget* ShiftScreen::lineRow(const AppLocalizations& l, std::size_t index, bool compact)
{
    const QString suffix = QString::number(index);
    auto* value = new QLineEdit(m_lines[index].value);
    value->setObjectName(QStringLiteral("denomination-value-") + suffix);
    value->setPlaceholderText(l.denominationValueLabel());
    value->setAccessibleName(l.denominationValueLabel());
    value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Limits the characters only, not their arrangement: "1.2.3" can be typed, and whether a line
    // counts is decided later by lineAmount() and countedCash(). Empty text matches too, which
    // matters because QLineEdit emits returnPressed only for input its validator accepts.
    value->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), value));
    auto* count = new QLineEdit(m_lines[index].count);
    count->setObjectName(QStringLiteral("denomination-count-") + suffix);
    count->setPlaceholderText(l.denominationCountLabel());
    count->setAccessibleName(l.denominationCountLabel());
    count->setInputMethodHints(Qt::ImhDigitsOnly);
    count->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), count));
    for (QLineEdit* field : {value, count}) {
        if (compact)
            field->setProperty("density", QStringLiteral("compact"));
        keepPlaceholderWhole(field, 72);
    }
    auto* amount = numberText({}, TextRole::bodyMedium);
    amount->setObjectName(QStringLiteral("denomination-amount-") + suffix);
    // The line's amount stays whole; the fields give way down to their placeholders.
    amount->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    QPushButton* remove =
        themedButton(QStringLiteral("denomination-remove-") + suffix, QString(), ButtonLook::text);
    setButtonIcon(remove, Icon::cross);
    remove->setToolTip(l.removeDenomination());
    remove->setAccessibleName(l.removeDenomination());

    connect(value, &QLineEdit::textEdited, this, [this, index](const QString& text) {
        m_lines[index].value = text;
        showError(std::nullopt);
        lineEdited();
    });
    connect(count, &QLineEdit::textEdited, this, [this, index](const QString& text) {
        m_lines[index].count = text;
        showError(std::nullopt);
        lineEdited();
    });
    // `count` is the context object, so the connection ends together with the field it would
    // focus.
    connect(value, &QLineEdit::returnPressed, count, [count] { count->setFocus(); });
    // Enter walks through the count. With two lines, Enter in the first count goes to the value of
    // the second; Enter in the second, being the last, appends a third line, except on a phone,
    // where it does nothing.
    connect(count, &QLineEdit::returnPressed, this, [this, index] {
        const bool last = index + 1 == m_lines.size();
        if (last && windowLayout().layout != SellLayout::phone)
            addRow();
        else if (!last)
            m_lineWidgets[index + 1].value->setFocus();
    });
    connect(remove, &QPushButton::clicked, this, [this, index] { removeRow(index); });

    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(value, 3);
    line->addWidget(new ThemedText(QStringLiteral("\u00D7"), TextRole::bodyMedium));
    line->addWidget(count, 2);
    line->addWidget(amount, 3, Qt::AlignTrailing | Qt::AlignVCenter);
    line->addWidget(remove);
    m_lineWidgets.push_back({value, count, amount, remove});
    return row;
}

// Brings everything derived from the lines up to date after an edit or a rebuild: each row's
// amount, its remove button and the reconciliation. It expects m_lineWidgets and m_lines to match
// one to one.
void ShiftScreen::lineEdited()
{
    for (std::size_t i = 0; i < m_lineWidgets.size(); ++i) {
        // A line that yields no amount shows a dash in place of a number.
        const auto amount = lineAmount(m_lines[i]);
        static_cast<ThemedText*>(m_lineWidgets[i].amount)
            ->setText(ltrIsolated(amount ? formattedAmount(*amount) : QStringLiteral("\u2014")));
        // The last remaining line can't be removed, so there is always a field to count in;
        // removeRow() enforces the same rule.
        m_lineWidgets[i].remove->setEnabled(m_lines.size() > 1);
    }
    refreshReconciliation();
}

// Sets the counted total against the summary's expected cash. It runs after edits and after
// summary changes, since either side can move. Without a summary there is nothing to compare with
// and the block stays empty.
void ShiftScreen::refreshReconciliation()
{
    if (!m_reconciliation)
        return;
    clear(m_reconciliation);
    const auto& value = providers().read(shiftSummaryProvider);
    const auto* summary = value.dataOrNull();
    if (!summary || !*summary)
        return;
    const AppLocalizations l = AppLocalizations::of(this);
    const auto denominations = counted();
    // A single invalid line leaves the whole count without a total, rather than showing a partial
    // sum that could pass for the real one.
    const auto total = denominations ? countedTotal(*denominations) : std::nullopt;
    auto* box = new Reconciliation(l, (*summary)->expectedCash, total,
                                   windowLayout().layout != SellLayout::phone);
    place(m_reconciliation, box);
}

std::optional<std::vector<core::Denomination>> ShiftScreen::counted() const
{
    return countedCash(m_lines);
}

void ShiftScreen::addRow()
{
    m_lines.push_back({});
    refreshLines();
    // After the row is laid out, as a field that is not shown yet takes no focus.
    QTimer::singleShot(0, this, [self = QPointer<ShiftScreen>(this)] {
        // The last row is looked up when the timer fires, not when it is set, so after two quick
        // additions the focus ends in the newest line.
        if (self && !self->m_lineWidgets.empty())
            self->m_lineWidgets.back().value->setFocus();
    });
}

void ShiftScreen::removeRow(std::size_t index)
{
    if (m_lines.size() <= 1 || index >= m_lines.size())
        return;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
    // The rows behind the removed one have moved up: of three lines, removing index 1 turns the
    // old index 2 into 1. Their handlers still hold the old index, so all rows are built again.
    refreshLines();
}

void ShiftScreen::setBusy(bool busy)
{
    m_busy = busy;
    if (m_closeButton)
        m_closeButton->setEnabled(!busy);
}

// Keeps the message in m_error as well as in the widget, so a rebuilt page shows it again. An
// empty optional clears it, which every edit of a line does.
void ShiftScreen::showError(const std::optional<QString>& error)
{
    m_error = error;
    if (m_errorText)
        m_errorText->setText(error);
}

QCoro::Task<> ShiftScreen::moveCash(core::CashMovementType type)
{
    // The providers and the window are taken before the wait. The page may be gone when the dialog
    // ends, so nothing after the co_await touches a member.
    Providers& providers = this->providers();
    QPointer<QWidget> host(window());
    const auto recorded = co_await (new CashDialog(this, providers, type))->run();
    // Without a recorded movement there is nothing to sync and the drawer stays shut.
    if (!recorded || !*recorded)
        co_return;
    // The cash has moved: the sync and the drawer follow even if this page has gone meanwhile.
    requestSync(providers);
    startTask(host, providers, openDrawer(host, providers));
}

// Checks the count, records the close, then publishes the result and starts the report. A failure
// while recording ends in the error text with the button enabled again, and none of the later
// steps run.
QCoro::Task<> ShiftScreen::close()
{
    // No suspension lies between this check and setBusy(true), so a second click can't start a
    // second close while the first is running.
    if (m_busy)
        co_return;
    const AppLocalizations l = AppLocalizations::of(this);
    // The count, the cashier and the note are all fixed before the first wait, so edits or a
    // change of session in the meantime don't alter what is recorded.
    const auto denominations = counted();
    if (!denominations) {
        showError(l.denominationInvalid());
        co_return;
    }
    setBusy(true);
    showError(std::nullopt);
    QPointer<ShiftScreen> self(this);
    QPointer<QWidget> host(window());
    Providers& providers = this->providers();
    const std::string staffId =
        providers.read(staffSessionProvider) ? providers.read(staffSessionProvider)->userId : "";
    const QString note = m_note.trimmed();
    std::optional<ClosedShift> closed;
    try {
        const auto shift = co_await settledValue(providers, openShiftProvider);
        // Thrown inside the try on purpose: the handler below turns it into the same on-screen
        // message as a failed recording.
        if (!shift || staffId.empty())
            throw core::StateError("No open shift or no cashier signed in.");
        const auto services = co_await settledValue(providers, posServicesProvider);
        // A note that is blank after trimming is passed as no note at all, not as an empty string.
        std::optional<std::string> kept;
        if (!note.isEmpty())
            kept = note.toStdString();
        closed = co_await services->records().closeShift(*shift, *denominations, kept, staffId);
    } catch (...) {
        // The page may have been destroyed during a wait, in which case there is nowhere left to
        // show the message.
        if (self) {
            self->showError(errorMessage(l, std::current_exception()));
            self->setBusy(false);
        }
        co_return;
    }
    // The shift is closed now: its result must reach the open-shift step and the server even
    // though the gate is about to replace this page.
    providers.notifier(lastClosedShiftProvider).setState(*closed);
    requestSync(providers);
    // Runs as its own task tied to the window rather than to this page, so closing doesn't wait
    // for the printing.
    startTask(host, providers, printZReport(host, providers, *closed, true));
    if (self)
        self->setBusy(false);
}

} // namespace pos::app
