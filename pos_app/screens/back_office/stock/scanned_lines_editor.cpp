// The scan step, the lookup cache and the rows of the scanned-lines editor.
#include "pos_app/screens/back_office/stock/scanned_lines_editor.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_read.h"
#include "pos_app/screens/back_office/kit/scan_field.h"
#include "pos_app/screens/back_office/stock/open_add_product.h"
#include "pos_app/screens/back_office/stock/quantity_dialog.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_text.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// Turns scans into counted lines of a list that the surrounding form owns. A code takes the first
// path that fits: its line is counted up, a running lookup notes one more scan, a cached hit is
// added, or the server is asked. Changes the editor makes go through changed(), which redraws the
// rows and then tells the form. Being disabled freezes the editor: scans are dropped, and answers
// that arrive meanwhile wait in a queue until it is enabled again. The coroutines may resume after
// the widget is gone, so they check a QPointer before touching members.
constexpr int quantityScale = 3;

QString codeOf(const ScannedLine& line)
{
    return QString::fromStdString(line.hit().code);
}

// A hit without a pack quantity shows its code alone; with one, the pack text follows after a dot.
QString subtitleOf(const AppLocalizations& l, const BarcodeHit& hit)
{
    QString subtitle = QString::fromStdString(hit.code);
    if (hit.packQuantity)
        subtitle += QStringLiteral(" · ") +
            packText(l, QString::fromStdString(hit.packName.value_or(std::string())),
                     *hit.packQuantity);
    return subtitle;
}

// The button carries a glyph and no words, so the tooltip doubles as the name that assistive tools
// read out.
QPushButton* stepButton(const QString& key, Icon glyph, const QString& tooltip)
{
    QPushButton* button = themedButton(key, QString(), ButtonLook::outlined);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    makeSquare(button, 40);
    setButtonIcon(button, glyph, 18);
    return button;
}

} // namespace

// Keeps a reference to the form's vector, not a copy, so the vector must outlive every use the
// editor makes of it. The rows are drawn last, since redraw() needs the hint and the rows' column
// in place.
ScannedLinesEditor::ScannedLinesEditor(Providers& providers, std::vector<ScannedLine>& lines,
                                       std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_lines(lines), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("scanned-lines"));
    const AppLocalizations l = AppLocalizations::of(this);
    m_scanField = new ScanField(
        providers, [this](const QString& code) { scanned(code); }, std::nullopt, true);

    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("scan-error"));
    m_addProduct =
        themedButton(QStringLiteral("scan-add-product"), l.addProductTitle(), ButtonLook::text);
    m_addProduct->setAutoDefault(false);
    m_addProduct->hide();
    // Passes on the code that the server did not know. setError() keeps this code and the button's
    // visibility in step.
    connect(m_addProduct, &QPushButton::clicked, this, [this] {
        if (m_unmatched)
            openAddProduct(this, m_providers, *m_unmatched);
    });
    auto* errorRow = new QHBoxLayout;
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->addWidget(m_error, 1);
    errorRow->addWidget(m_addProduct, 0, Qt::AlignVCenter);

    m_hint = new ThemedText(l.scanToAdd(), TextRole::bodyMedium,
                            ColorRef::role(&ColorScheme::onSurfaceVariant));
    m_hint->setObjectName(QStringLiteral("scan-hint"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_scanField);
    column->addLayout(errorRow);
    column->addWidget(m_hint);
    // The rows get a column of their own, so redraw() can swap them without touching the scan
    // field or the error.
    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_rowsColumn);
    redraw();
}

void ScannedLinesEditor::focusScanField()
{
    m_scanField->field()->setFocus();
}

// Only switches the enabled state; changeEvent() does the freezing. Under a form that is itself
// disabled, setFrozen(false) leaves the editor frozen until the form is enabled too.
void ScannedLinesEditor::setFrozen(bool frozen)
{
    setEnabled(!frozen);
}

void ScannedLinesEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    const bool frozen = !isEnabled();
    // A change that leaves the frozen state as it was must not run the queue or move the focus.
    if (frozen == m_frozen)
        return;
    m_frozen = frozen;
    if (frozen)
        return;
    // The queue is swapped out before its entries run, so each stored answer is applied once, in
    // the order the answers came.
    for (const auto& apply : std::exchange(m_whenThawed, {}))
        apply();
    focusScanField();
}

void ScannedLinesEditor::linesReplaced()
{
    redraw();
}

// The order of the checks matters. Lines are matched by the server's spelling of a code, the cache
// by the scanned one: if "123" was answered as "00123", the next "123" finds no line but does find
// the cached hit, and add() then counts up the line "00123".
void ScannedLinesEditor::scanned(const QString& code)
{
    if (m_frozen)
        return;
    setError(std::nullopt);
    if (lineOf(code)) {
        countUp(code, core::Decimal::fromInt(1));
        return;
    }
    // A code scanned again while its lookup runs waits for it and counts its line up, rather
    // than asking again and making a line of its own.
    if (const auto waiting = m_waiting.find(code); waiting != m_waiting.end()) {
        ++waiting->second;
        return;
    }
    if (const auto known = m_cache.find(code); known != m_cache.end()) {
        add(known->second, core::Decimal::fromInt(1));
        return;
    }
    // Counts the scan that starts the lookup, and must be set before the task runs, which reads
    // it. Two more scans meanwhile make 3, and the new line begins with that quantity.
    m_waiting[code] = 1;
    startTask(this, m_providers, lookUp(code));
}

// Takes the code by value, as the coroutine outlives the call that started it.
QCoro::Task<> ScannedLinesEditor::lookUp(QString code)
{
    const QPointer<ScannedLinesEditor> self(this);
    // Every scan's answer counts: each code looked up is one of its own.
    ReadOutcome<std::optional<BarcodeHit>> read =
        co_await readFromServer<std::optional<BarcodeHit>>(
            m_providers, [code](const ManagerApi& api) {
                return catalogue_api::lookup(api, code.toStdString());
            });
    // The editor may have been destroyed during the request, so this comes before any use of a
    // member.
    if (!self)
        co_return;
    // A failed read and a code the server does not know both end as an empty hit; `failure` tells
    // them apart.
    const std::optional<BarcodeHit> hit = read.value.value_or(std::nullopt);
    const std::exception_ptr failure = read.failure;
    // Read only now, since scans kept adding to it during the request. Erasing the entry lets a
    // later scan of a failed or unknown code start a new lookup.
    const int scans = m_waiting[code];
    m_waiting.erase(code);
    if (!m_frozen) {
        found(code, hit, failure, scans);
        co_return;
    }
    // The closure holds copies, because the locals of this coroutine are gone by the time the
    // editor thaws.
    m_whenThawed.push_back([this, code, hit, failure, scans] { found(code, hit, failure, scans); });
}

// Neither a failure nor an unknown code is cached, so the next scan asks the server again, and the
// scans counted meanwhile are dropped. Only an unknown code offers the add-product button: a
// failed read does not tell whether the product exists.
void ScannedLinesEditor::found(const QString& code, const std::optional<BarcodeHit>& hit,
                               const std::exception_ptr& failure, int scans)
{
    const AppLocalizations l = AppLocalizations::of(this);
    if (failure) {
        setError(managerErrorMessage(l, failure));
        return;
    }
    if (!hit) {
        setError(l.unknownBarcode(code), code);
        return;
    }
    // Stored under the scanned spelling, which is what scanned() looks up, while the line goes by
    // the hit's own code.
    m_cache.insert_or_assign(code, *hit);
    add(*hit, core::Decimal::fromInt(scans));
}

void ScannedLinesEditor::add(const BarcodeHit& hit, const core::Decimal& count)
{
    // The server may answer a code spelled otherwise than scanned ("00123" for "123"): its
    // line is the one of the code it answered.
    const QString code = QString::fromStdString(hit.code);
    if (lineOf(code)) {
        countUp(code, count);
        return;
    }
    m_lines.emplace_back(hit, count);
    changed();
}

// Expects a line with this code and does not check for one: scanned() and add() look first, and a
// plus button belongs to a drawn line. The sum is kept at three decimals, so 1.250 and 1 make
// 2.250.
void ScannedLinesEditor::countUp(const QString& code, const core::Decimal& by)
{
    ScannedLine* line = lineOf(code);
    line->quantity = line->quantity.add(by, quantityScale);
    changed();
}

void ScannedLinesEditor::countDown(const QString& code)
{
    ScannedLine* line = lineOf(code);
    if (!line)
        return;
    const core::Decimal less = line->quantity.subtractAtScale3(core::Decimal::fromInt(1));
    // Counting down never leaves a line at zero or below: 1.5 becomes 0.5 and stays, while a line
    // at 1 or 0.5 is taken off the list.
    if (less.compareTo(core::Decimal::zero) > 0)
        line->quantity = less;
    else
        std::erase_if(m_lines, [&](const ScannedLine& each) { return codeOf(each) == code; });
    changed();
}

// Looks the line up before and again after the dialog, because the vector may have changed while
// it was open and the first pointer may no longer hold. A cancelled dialog, a freeze begun
// meanwhile or a line that is gone changes nothing.
QCoro::Task<> ScannedLinesEditor::editQuantity(QString code)
{
    const QPointer<ScannedLinesEditor> self(this);
    const ScannedLine* line = lineOf(code);
    if (!line)
        co_return;
    const auto typed =
        co_await (new QuantityDialog(this, QString::fromStdString(line->hit().label()),
                                     quantityFieldText(line->quantity)))
            ->run();
    if (!self)
        co_return;
    if (!typed || m_frozen)
        co_return;
    ScannedLine* edited = lineOf(code);
    if (!edited)
        co_return;
    const auto quantity = typedQuantity(*typed);
    if (!quantity) {
        // Hands the unmatched code back in, so a bad quantity does not take away a standing offer
        // to add a product.
        setError(AppLocalizations::of(this).quantityInvalid(), m_unmatched);
        co_return;
    }
    // The typed number replaces the count, where a scan adds to it.
    edited->quantity = core::Decimal::parse(quantity->toStdString());
    changed();
}

// The pointer leads into the form's vector and holds only until a line is added or removed.
ScannedLine* ScannedLinesEditor::lineOf(const QString& code)
{
    const auto found = std::ranges::find_if(
        m_lines, [&](const ScannedLine& line) { return codeOf(line) == code; });
    return found == m_lines.end() ? nullptr : &*found;
}

// Redraws first, so the form's callback meets rows that match the lines.
void ScannedLinesEditor::changed()
{
    redraw();
    if (m_onChanged)
        m_onChanged();
}

// Each call replaces both the message and the code: leaving out `unmatched` hides the add-product
// button.
void ScannedLinesEditor::setError(std::optional<QString> error, std::optional<QString> unmatched)
{
    m_unmatched = std::move(unmatched);
    m_error->setText(error);
    m_addProduct->setVisible(m_unmatched.has_value());
}

void ScannedLinesEditor::redraw()
{
    // Asked before the old rows are hidden, as hiding a focused widget takes the focus from it.
    const bool hadFocus = m_rows && m_rows->isAncestorOf(QApplication::focusWidget());
    if (m_rows) {
        // Out of the window at once, so nothing finds the old rows while they wait to go.
        m_rows->hide();
        m_rows->setParent(nullptr);
        // Deleted later, because a redraw can start from the press of a button inside these rows,
        // which must survive until its signal has returned.
        m_rows->deleteLater();
    }
    m_rows = new QWidget;
    auto* column = new QVBoxLayout(m_rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const ScannedLine& line : m_lines)
        column->addWidget(row(line));
    m_rowsColumn->addWidget(m_rows);
    // At once rather than when the layout gets round to it, so the new rows take the next
    // press.
    if (isVisible())
        m_rows->show();
    m_hint->setVisible(m_lines.empty());
    // The focused button went with the old rows, so the keyboard goes back to the scan field.
    if (hadFocus)
        focusScanField();
}

QWidget* ScannedLinesEditor::row(const ScannedLine& line)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const QString code = codeOf(line);
    const QString key = QStringLiteral("line-") + code;
    auto* title = valueText(QString::fromStdString(line.hit().label()), TextRole::bodyLarge);
    title->setObjectName(key + QStringLiteral("-title"));
    auto* subtitle = new ThemedText(subtitleOf(l, line.hit()), TextRole::bodySmall,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
    subtitle->setObjectName(key + QStringLiteral("-subtitle"));

    QPushButton* less = stepButton(key + QStringLiteral("-less"), Icon::minus, l.quantityLess());
    auto* quantity = themedButton(key + QStringLiteral("-quantity"), formatQuantity(line.quantity),
                                  ButtonLook::text);
    quantity->setAccessibleName(l.quantityLabel());
    // Keeps the number reading left to right where the language runs right to left.
    quantity->setLayoutDirection(Qt::LeftToRight);
    quantity->setMinimumWidth(64);
    QPushButton* more = stepButton(key + QStringLiteral("-more"), Icon::plus, l.quantityMore());
    // The handlers hold the code, not the line: a reference into the vector would dangle once it
    // grows or loses a line.
    connect(less, &QPushButton::clicked, this, [this, code] { countDown(code); });
    connect(more, &QPushButton::clicked, this,
            [this, code] { countUp(code, core::Decimal::fromInt(1)); });
    connect(quantity, &QPushButton::clicked, this,
            [this, code] { startTask(this, m_providers, editQuantity(code)); });

    auto* shown = new QWidget;
    shown->setObjectName(key);
    auto* across = new QHBoxLayout(shown);
    across->setContentsMargins(0, 4, 0, 4);
    across->setSpacing(8);
    across->addWidget(column({title, subtitle}, 2), 1);
    across->addWidget(less);
    across->addWidget(quantity);
    across->addWidget(more);
    return shown;
}

} // namespace pos::app
