// The count screen: the loaded count, its fields and its steps.
#include "pos_app/screens/back_office/stock/stock_count_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/manager_read.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/scan_field.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/typed_lines_guard.h"
#include "pos_app/screens/back_office/kit/variant_picker.h"
#include "pos_app/screens/back_office/stock/quantity_field.h"
#include "pos_app/screens/back_office/stock/stock_texts.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/snack_bar.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace pos::app {
namespace {

// A line nobody counted was left as it stood, not set to nothing: it says so.
QString countedFigure(const AppLocalizations& l, const StockCountLine& line)
{
    if (!line.counted)
        return l.invNotCounted();
    const QString counted = qty(*line.counted);
    // A difference goes after the counted figure in brackets: counted 7 with a difference of -2
    // shows both, the -2 in brackets. Without a difference the counted figure stands alone.
    if (!line.difference)
        return counted;
    return counted + QStringLiteral(" (") + qty(*line.difference) + QStringLiteral(")");
}

// lineField makes a line's field under this key, and focusLater and showField look the field up by
// it, so all three must build it here. The variant ab1 gives count-ab1.
QString fieldKey(const std::string& variantId)
{
    return QStringLiteral("count-") + QString::fromStdString(variantId);
}

} // namespace

// The loader reads the count and has sheetView draw it. The write is made after the loader because
// it is handed the loader twice: as the widget to hold while a step runs and as the loader that
// belongs to it. The guard gets holdsLines as a function, so it is answered from the texts as they
// are when it is asked.
StockCountScreen::StockCountScreen(Providers& providers, std::string countId, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_countId(std::move(countId))
{
    setObjectName(QStringLiteral("stock-count"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).invCounts()).body;
    // The id is copied into the read, so the read itself needs nothing from the screen.
    m_loader = new ManagerLoader<CountSheet>(
        providers,
        [id = m_countId](const ManagerApi& api) -> QCoro::Task<std::optional<CountSheet>> {
            co_return co_await stock_api::count(api, id);
        },
        [this](const CountSheet& sheet, std::function<void()>) { return sheetView(sheet); });
    body->addWidget(m_loader, 1);
    m_write = new ScreenWrite(
        this, providers, [this] { return QList<QWidget*>{m_loader}; }, m_loader);
    guardTypedLines(this, providers, m_loader, m_write, [this] { return holdsLines(); });
}

// The lines are compared by content, not by whether a key was pressed. m_sent is set anew by each
// load in sheetView and by each successful save in saveLines, so right after either of them
// nothing counts as held.
bool StockCountScreen::holdsLines() const
{
    return m_texts.lines() != m_sent;
}

// Runs for each load of the count, not just the first. The texts are taken from the sheet before
// any field is made, because lineField fills its field from m_texts, and m_sent is set from the
// same texts so that a sheet just loaded holds nothing unsent.
QWidget* StockCountScreen::sheetView(const CountSheet& sheet)
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_texts.take(sheet);
    m_sent = m_texts.lines();
    auto* heading = paragraph(RowList::joinedSubtitle({QString::fromStdString(sheet.number),
                                                       QString::fromStdString(sheet.location)}),
                              TextRole::titleLarge);
    heading->setObjectName(QStringLiteral("count-heading"));
    auto* status = paragraph(countStatusName(l, sheet.status));
    status->setObjectName(QStringLiteral("count-status"));

    std::vector<RowEntry> rows;
    for (const StockCountLine& line : sheet.lines) {
        // A line that came without an expected quantity is shown as expecting zero.
        RowEntry row{.key = QStringLiteral("count-line-") + QString::fromStdString(line.variantId),
                     .title = QString::fromStdString(line.name),
                     .subtitle = {l.invExpected(qty(line.expected.value_or(core::Decimal::zero)))}};
        // An open count gets a field on each line; any other status gets the recorded figure as
        // plain text. The line is captured by copy, because the field is made when the row list
        // asks for it.
        if (sheet.isOpen())
            row.control = [this, line] { return lineField(line); };
        else {
            row.trailing = countedFigure(l, line);
            // An uncounted line has words in place of a figure, so the row is told to treat them
            // as a sentence.
            row.trailingIsSentence = !line.counted;
        }
        rows.push_back(std::move(row));
    }
    auto* lines = new RowList(QStringLiteral("count-lines"));
    lines->setRows(rows, l.invNoStock());

    QList<QWidget*> parts{heading, status};
    // Only an open count has the scan field, and focusScanField relies on that: on a closed count
    // it finds no field and does nothing.
    if (sheet.isOpen()) {
        auto* scan = new ScanField(m_providers, [this](const QString& code) {
            startTask(this, m_providers, scanned(code));
        });
        scan->setObjectName(QStringLiteral("count-scan"));
        parts << scan;
    }
    parts << lines;
    if (sheet.isOpen())
        parts << actionRow();
    // The body has no place in the screen until it has been returned to the loader, so a search
    // for one of its fields would find nothing yet. Both ways of giving focus below are therefore
    // queued to a later turn of the event loop.
    QWidget* body = scrolledBody(parts, centredColumn(720));
    // The exchange empties the wish as it is used, so a later reload does not jump to the same
    // field again.
    if (m_focusAfterLoad)
        focusLater(*std::exchange(m_focusAfterLoad, std::nullopt));
    // A scanner types into the focused field: the scan field has it first and after each scan.
    else if (sheet.isOpen() && !m_shownOnce)
        QMetaObject::invokeMethod(this, &StockCountScreen::focusScanField, Qt::QueuedConnection);
    // From here on a reload leaves the scan field alone. The steps that want the focus after a
    // reload, such as scanned, take it themselves.
    m_shownOnce = true;
    return body;
}

// The text comes from m_texts and not from the line, so a field shows what was typed or counted up
// since the load. The variant's id must be one that m_texts took from the sheet.
QWidget* StockCountScreen::lineField(const StockCountLine& line)
{
    QLineEdit* field =
        quantityField(fieldKey(line.variantId), AppLocalizations::of(this).invCounted(),
                      m_texts.text(line.variantId), false);
    // textEdited is sent for the user's typing but not for setText, so when showField writes a
    // text from m_texts into the field it does not come back here as an edit.
    connect(field, &QLineEdit::textEdited, this,
            [this, id = line.variantId](const QString& text) { m_texts.setText(id, text); });
    // Enter after a typed quantity goes back to scanning.
    connect(field, &QLineEdit::returnPressed, this, &StockCountScreen::focusScanField);
    return field;
}

QWidget* StockCountScreen::actionRow()
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* row = new QWidget;
    auto* flow = new FlowLayout(8, 8, false, row);
    // The helper itself captures by reference and is used only while this method runs. The click
    // handler outlives it, so that one captures just the screen and a copy of the step.
    const auto add = [&](const char* key, const QString& text, ButtonLook look,
                         QCoro::Task<> (StockCountScreen::*step)()) {
        QPushButton* button = themedButton(QString::fromLatin1(key), text, look);
        connect(button, &QPushButton::clicked, this,
                [this, step] { startTask(this, m_providers, (this->*step)()); });
        flow->addWidget(button);
        return button;
    };
    setButtonIcon(
        add("count-add", l.opsAddItem(), ButtonLook::outlined, &StockCountScreen::addItem),
        Icon::plus);
    add("count-save", l.invSaveForLater(), ButtonLook::outlined, &StockCountScreen::saveForLater);
    add("count-complete", l.invCompleteCount(), ButtonLook::filled, &StockCountScreen::complete);
    add("count-cancel", l.invCancelCount(), ButtonLook::text, &StockCountScreen::cancelCount);
    return row;
}

// Each run does its work and then queues the next with one turn less. With the default of 10 the
// runs go from 10 down to 0, which makes 11 attempts.
void StockCountScreen::focusLater(const std::string& variantId, int turns)
{
    QMetaObject::invokeMethod(
        this,
        [self = QPointer(this), variantId, turns] {
            if (!self)
                return;
            // If the line has no field, as on a closed count, the chain of turns ends here and is
            // not tried again.
            auto* field = self->findChild<QLineEdit*>(fieldKey(variantId));
            if (!field)
                return;
            // The keys go to this window again after a dialog, where no window manager gives
            // it back its activation; until the dialog has gone its close may still hand the
            // focus back to the field that had it before, so it is taken for a few turns.
            self->activateWindow();
            self->showField(variantId);
            if (!field->hasFocus()) {
                field->setFocus();
                field->selectAll();
            }
            // At 0 no further turn is queued, and the focus is free to move.
            if (turns > 0)
                self->focusLater(variantId, turns - 1);
        },
        Qt::QueuedConnection);
}

// Leaves the focus where it is, which is what lets scanned show the counted line while the scan
// field waits for the next code. A variant without a field is passed over.
void StockCountScreen::showField(const std::string& variantId)
{
    auto* field = findChild<QLineEdit*>(fieldKey(variantId));
    if (!field)
        return;
    // countUp changes only m_texts, so the field has to be given the new text here or it would go
    // on showing the old quantity.
    field->setText(m_texts.text(variantId));
    // Goes up through the parents to the nearest scroll area and scrolls that one only.
    for (QWidget* up = field->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(field);
            break;
        }
    // A message about an earlier scan (an unknown code) must not hide the line just counted.
    if (auto* line =
            findChild<QWidget*>(QStringLiteral("count-line-") + QString::fromStdString(variantId)))
        SnackBar::of(this)->keepClearOf(line);
}

void StockCountScreen::focusScanField()
{
    if (auto* scan = findChild<ScanField*>(QStringLiteral("count-scan"))) {
        activateWindow();
        scan->field()->setFocus();
    }
}

// True means the caller must stop. It is asked before the typed quantities are gathered to be
// sent, in savedThen, saveForLater and addLine. One field is dealt with at a time: the next
// unreadable one is told at the next attempt. Zero is a quantity a count may have, hence the
// range.
bool StockCountScreen::refusesUnreadable()
{
    const std::optional<std::string> unreadable = m_texts.unreadable();
    if (!unreadable)
        return false;
    SnackBar::of(this)->showMessage(
        quantityRefusal(AppLocalizations::of(this), QuantityRange::zeroOrAbove));
    focusLater(*unreadable);
    return true;
}

// Callers ask refusesUnreadable first. The same copy of the lines is sent and, on success, kept as
// m_sent, so m_sent is what really went to the server even if the texts were to change in between.
// There is no reload: the fields already show what was saved.
std::optional<Write> StockCountScreen::saveLines(std::optional<std::string> added)
{
    std::vector<stock_api::CountedLine> lines = m_texts.lines(added);
    if (lines.empty())
        return std::nullopt;
    return Write{.call = [lines, id = m_countId](const ManagerApi& api) -> QCoro::Task<> {
                     co_await stock_api::saveCountLines(api, id, lines);
                 },
                 .succeeded = [this, lines] { m_sent = lines; },
                 .reloadOnSuccess = false};
}

QCoro::Task<bool> StockCountScreen::savedThen(Write then)
{
    // The result is true only when `then` itself succeeded. An unreadable quantity or a failed
    // save ends the step before `then` begins, so a count is not completed without the quantities
    // on the screen.
    if (refusesUnreadable())
        co_return false;
    // With no line to send there is no write, and `then` runs straight away. Because the save
    // comes before the question `then` asks, answering no to completing still leaves the
    // quantities saved.
    if (std::optional<Write> save = saveLines(); save && !co_await m_write->run(std::move(*save)))
        co_return false;
    co_return co_await m_write->run(std::move(then));
}

QCoro::Task<> StockCountScreen::scanned(QString code)
{
    // The lookup holds nothing: the scan field stays enabled and focused for the next code.
    const QPointer<StockCountScreen> self(this);
    const ReadOutcome<std::optional<BarcodeHit>> read =
        co_await readFromServer<std::optional<BarcodeHit>>(
            m_providers, [code](const ManagerApi& api) {
                return catalogue_api::lookup(api, code.toStdString());
            });
    // The page may have been closed while the lookup was under way, so the pointer is checked
    // before any member is used.
    if (!self)
        co_return;
    // A lookup that failed and a code that belongs to nothing are told apart: the first is a
    // failure of the read, the second a read that worked and answered no hit.
    if (read.failure) {
        SnackBar::of(this)->showMessage(
            managerErrorMessage(AppLocalizations::of(this), read.failure));
        co_return;
    }
    const std::optional<BarcodeHit>& hit = *read.value;
    if (!hit) {
        SnackBar::of(this)->showMessage(AppLocalizations::of(this).unknownBarcode(code));
        co_return;
    }
    // A pack's code with a pack quantity of 6 counts 6 more; a code without a pack quantity counts
    // 1.
    const core::Decimal more = hit->packQuantity.value_or(core::Decimal::fromInt(1));
    // A variant already on the count is counted up on the screen alone. Nothing is sent, so the
    // new quantity is held as unsent until one of the saving steps runs.
    if (m_texts.has(hit->variantId)) {
        if (m_texts.countUp(hit->variantId, more))
            showField(hit->variantId);
        else
            // What was typed there is no quantity to count on from: its field shows it.
            focusLater(hit->variantId);
        co_return;
    }
    // A new line is sent counted at once: the scan that adds it is its first item.
    co_await addLine(
        [line = NewLine{hit->variantId, qty(more)}]() -> QCoro::Task<std::optional<NewLine>> {
            co_return line;
        },
        false);
    // The page was held while the line went and the count loaded again, so its new scan field
    // could not take the focus as it was made: it takes it now that the page is given back.
    if (!self)
        co_return;
    focusScanField();
    // Brings the new line into view without taking the focus from the scan field. If the line was
    // not added it has no field, and this does nothing.
    showField(hit->variantId);
}

QCoro::Task<> StockCountScreen::addItem()
{
    // A product picked that is on the count already is typed where it stands.
    const std::optional<std::string> onCount = co_await addLine(
        [self = QPointer(this)]() -> QCoro::Task<std::optional<NewLine>> {
            const std::optional<PickedVariant> picked =
                co_await pickVariant(self, self->m_providers);
            if (!picked)
                co_return std::nullopt;
            // The empty text means uncounted: the line is added, and its quantity is left for the
            // user to type.
            co_return NewLine{picked->variantId, QString()};
        },
        true);
    if (onCount)
        focusLater(*onCount);
}

// The write runs `chosen` first and sends only if that answers true. `chosen` fills the lines and
// the call reads them afterwards, which is why both hold the same shared vector, empty until the
// choice is made.
QCoro::Task<std::optional<std::string>> StockCountScreen::addLine(Choose choose, bool focus)
{
    const QPointer<StockCountScreen> self(this);
    const auto lines = std::make_shared<std::vector<stock_api::CountedLine>>();
    const auto onCount = std::make_shared<std::optional<std::string>>();
    // The choice runs held.
    const auto chosen = [self, lines, onCount, choose, focus]() -> QCoro::Task<bool> {
        const std::optional<NewLine> line = co_await choose();
        if (!line || !self)
            co_return false;
        // A variant on the count already is handed back through onCount and the write is stopped,
        // so its typed quantity is not replaced by the one from the choice.
        if (self->m_texts.has(line->variantId)) {
            *onCount = line->variantId;
            co_return false;
        }
        // The line goes with every typed quantity, so each of them must read first.
        if (self->refusesUnreadable())
            co_return false;
        *lines = self->m_texts.lines(line->variantId, line->counted);
        // Set before the line is sent, because the reload that follows a success calls sheetView,
        // and sheetView is where it is used up.
        if (focus)
            self->m_focusAfterLoad = line->variantId;
        co_return true;
    };
    // The reload is left on here, unlike in saveLines: the new line has no field until the sheet
    // is drawn again.
    co_await m_write->run({.call = [lines, id = m_countId](const ManagerApi& api) -> QCoro::Task<> {
                               co_await stock_api::saveCountLines(api, id, *lines);
                           },
                           .first = chosen});
    // Nothing is answered when the line was added, when nothing was chosen, when a quantity did
    // not read or when the screen has gone. Only a variant found on the count is answered.
    co_return self ? *onCount : std::nullopt;
}

QCoro::Task<> StockCountScreen::saveForLater()
{
    if (refusesUnreadable())
        co_return;
    std::optional<Write> save = saveLines();
    // With no line to send there is nothing left to save, so the user gets the same message as
    // after a real save.
    if (!save) {
        SnackBar::of(this)->showMessage(AppLocalizations::of(this).catSaved());
        co_return;
    }
    // The message is added here and not in saveLines, so the save that savedThen makes before
    // another step goes without one.
    save->done = AppLocalizations::of(this).catSaved();
    co_await m_write->run(std::move(*save));
}

// The typed quantities go first, through savedThen, and then the question is asked. The write
// reloads on success, so sheetView draws the count again by the status the server now gives it.
QCoro::Task<> StockCountScreen::complete()
{
    const AppLocalizations l = AppLocalizations::of(this);
    co_await savedThen({.call = [id = m_countId](const ManagerApi& api) -> QCoro::Task<> {
                            co_await stock_api::completeCount(api, id);
                        },
                        .done = l.invCountDone(),
                        .first =
                            [this, question = l.invCompleteConfirm(),
                             words = ConfirmWords{l.invCompleteCount(), l.confirmNotYet()}] {
                                return confirmDialog(this, question, words);
                            }});
}

// Does not go through savedThen: quantities typed but not sent are dropped with the count, and one
// that does not read does not stand in the way.
QCoro::Task<> StockCountScreen::cancelCount()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const bool cancelled =
        co_await m_write->run({.call = [id = m_countId](const ManagerApi& api) -> QCoro::Task<> {
                                   co_await stock_api::cancelCount(api, id);
                               },
                               .first =
                                   [this, question = l.invCancelCountConfirm(),
                                    words = ConfirmWords{l.invCancelCount(), l.confirmKeepIt()}] {
                                       return confirmDialog(this, question, words);
                                   },
                               .reloadOnSuccess = false});
    // False covers both a question answered no and a write that failed. In either case the page
    // stays open with its typed quantities.
    if (cancelled)
        closePage(this);
}

} // namespace pos::app
