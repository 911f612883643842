// The adjustment form: location, reason, lines, note, and the save.
#include "pos_app/screens/back_office/stock/stock_adjust_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/typed_lines_guard.h"
#include "pos_app/screens/back_office/kit/variant_picker.h"
#include "pos_app/screens/back_office/stock/choice_box.h"
#include "pos_app/screens/back_office/stock/places_loader.h"
#include "pos_app/screens/back_office/stock/quantity_field.h"
#include "pos_app/screens/back_office/stock/stock_movements_screen.h"
#include "pos_app/screens/back_office/stock/stock_places.h"
#include "pos_app/screens/back_office/stock/stock_texts.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/snack_bar.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// Builds an adjustment from a location, a reason, a note and a quantity per picked product, then
// sends it in one write. The places loader creates the form once the locations are read. The lines
// live in m_lines, and the rows are drawn anew from it after a line is added or removed; typing
// goes straight back into the line, so a redraw keeps it. Lines are told apart by a serial, while
// widget keys follow their position. Saving refuses an unreadable quantity first, then an
// incomplete form; a successful write empties the lines and the note.
std::vector<std::pair<QString, QString>> reasonChoices(const AppLocalizations& l)
{
    std::vector<std::pair<QString, QString>> choices;
    for (const QString& reason : adjustmentReasons())
        choices.emplace_back(adjustmentReasonName(l, reason), reason);
    return choices;
}

} // namespace

StockAdjustScreen::StockAdjustScreen(Providers& providers, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stock-adjust"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).opsAdjustStock()).body;
    // The callback builds the form when the loader has the places. It holds `providers` by
    // reference, so the providers must outlive the screen.
    auto* loader = placesLoader(providers, [&providers](const AllPages<Place>& places) {
        return new StockAdjustForm(providers, places);
    });
    body->addWidget(loader, 1);
    guardTypedForm<StockAdjustForm>(this, providers, loader);
}

StockAdjustForm::StockAdjustForm(Providers& providers, const AllPages<Place>& places,
                                 QWidget* parent)
    : QWidget(parent), m_providers(providers),
      m_write(new ScreenWrite(this, providers, [this] { return QList<QWidget*>{this}; }))
{
    setObjectName(QStringLiteral("adjust-form"));
    // The loader around the form reads only the places: a corrected adjustment refused because
    // the first try was recorded keeps the lines as typed, and offers the stock's movements.
    m_write->setRecordedShownBy([&providers] { return new StockMovementsScreen(providers); });
    const AppLocalizations l = AppLocalizations::of(this);
    m_location = new ChoiceBox(QStringLiteral("adjust-location"));
    m_location->setAccessibleName(l.opsLocation());
    // Passes no starting location, while the reason below starts on the first of its list. Without
    // a chosen location adjustment() gives nothing and save() stops.
    m_location->setEntries(placeChoices(places.items), std::nullopt);
    m_reason = new ChoiceBox(QStringLiteral("adjust-reason"));
    m_reason->setAccessibleName(l.opsReason());
    m_reason->setEntries(reasonChoices(l), adjustmentReasons().front());
    auto* help = paragraph(l.opsAdjustHelp(), TextRole::bodySmall);
    help->setObjectName(QStringLiteral("adjust-help"));
    m_rows = new RowList(QStringLiteral("adjust-lines"));
    QPushButton* add = themedButton(QStringLiteral("adjust-add"), l.opsAddItem(), ButtonLook::text);
    setButtonIcon(add, Icon::plus);
    // As wide as its words, at the start: stretched across, its plus and words drift apart.
    add->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    add->setAutoDefault(false);
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("adjust-note"));
    m_note->setAccessibleName(l.opsNote());
    m_save = themedButton(QStringLiteral("adjust-save"), l.accSave(), ButtonLook::filled);
    m_save->setAutoDefault(false);

    connect(add, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, addProduct()); });
    connect(m_save, &QPushButton::clicked, this, [this] { startTask(this, m_providers, save()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        scrolledBody({captioned(l.opsLocation(), withCutShortNote(m_location, places)),
                      captioned(l.opsReason(), m_reason), help, m_rows, add,
                      captioned(l.opsNote(), m_note), m_save},
                     centredColumn(720)));
    drawLines();
    // Queued, so the focus is set once the constructor has returned and the event loop runs again.
    // The QPointer covers a box deleted in between.
    QMetaObject::invokeMethod(
        this,
        [location = QPointer<QWidget>(m_location)] {
            if (location)
                location->setFocus();
        },
        Qt::QueuedConnection);
}

// Keys count positions from 0, while a serial stays with its line: with serials 1, 2 and 3,
// removing 2 leaves the last line with serial 3 but the key "adjust-line-1". Handlers therefore go
// by serial, and a lookup by key needs the current index.
void StockAdjustForm::drawLines()
{
    const AppLocalizations l = AppLocalizations::of(this);
    std::vector<RowEntry> rows;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const QString key = QStringLiteral("adjust-line-%1").arg(i);
        const int serial = m_lines[i].serial;
        rows.push_back({.key = key,
                        .title = m_lines[i].label,
                        .actions = {{.key = key + QStringLiteral("-remove"),
                                     .icon = appIcon(Icon::cross),
                                     .tooltip = l.opsRemoveLine(),
                                     .onPress = [this, serial] { removeLine(serial); }}},
                        .control = [this, serial, key] { return lineField(serial, key); }});
    }
    m_rows->setRows(rows, QString());
    m_rows->setVisible(!m_lines.empty());
}

// Expects the line to exist, as its quantity is read without a check. The raw text is stored as it
// is typed, readable or not, and judged only on saving.
QWidget* StockAdjustForm::lineField(int serial, const QString& key)
{
    QLineEdit* field =
        quantityField(key + QStringLiteral("-quantity"), AppLocalizations::of(this).quantityLabel(),
                      lineOf(serial)->quantity, true);
    connect(field, &QLineEdit::textEdited, this, [this, serial](const QString& text) {
        // After removeLine() the field outlives its line until the queued redraw, so the lookup
        // may find nothing.
        if (Line* line = lineOf(serial))
            line->quantity = text;
    });
    return field;
}

// The pointer holds only until a line is added to or removed from m_lines.
StockAdjustForm::Line* StockAdjustForm::lineOf(int serial)
{
    const auto found = std::ranges::find(m_lines, serial, &Line::serial);
    return found == m_lines.end() ? nullptr : &*found;
}

// The line leaves m_lines at once, so a save started before the redraw no longer sends it.
void StockAdjustForm::removeLine(int serial)
{
    std::erase_if(m_lines, [serial](const Line& line) { return line.serial == serial; });
    // Later: the press that asked for it comes from a row the drawing deletes.
    QMetaObject::invokeMethod(
        this, [this] { drawLines(); }, Qt::QueuedConnection);
}

// Gives the request, or nothing when a quantity cannot be read, no location is chosen or every
// quantity is blank. Quantities "5", blank and "-2" give two items: the blank line is skipped, and
// a minus is accepted.
std::optional<stock_api::Adjustment> StockAdjustForm::adjustment() const
{
    std::vector<stock_api::AdjustedLine> items;
    for (const Line& line : m_lines) {
        if (line.quantity.trimmed().isEmpty())
            continue;
        const std::optional<QString> quantity =
            typedQuantity(line.quantity, QuantityRange::eitherSign);
        if (!quantity)
            return std::nullopt;
        // Sends the text that typedQuantity() returned, not the one typed.
        items.push_back({line.variantId, quantity->toStdString()});
    }
    const auto location = m_location->currentId();
    if (!location || items.empty())
        return std::nullopt;
    // If the box has no reason chosen, the first one is sent, the same that the constructor starts
    // with.
    return stock_api::Adjustment{
        location->toStdString(),
        m_reason->currentId().value_or(adjustmentReasons().front()).toStdString(),
        m_note->text().toStdString(), std::move(items)};
}

// Serials run on and are not handed out again, even after startOver(), so a late handler cannot
// reach a newer line by mistake. A product picked twice gets two lines.
void StockAdjustForm::addLine(const std::string& variantId, const QString& label)
{
    m_lines.push_back({++m_serials, variantId, label, QString()});
    drawLines();
}

QCoro::Task<> StockAdjustForm::addProduct()
{
    const QPointer<StockAdjustForm> self(this);
    const std::optional<PickedVariant> picked = co_await pickVariant(this, m_providers);
    // The form may be gone by the time the picker answers, so `self` is tested before any member
    // is used.
    if (!picked || !self)
        co_return;
    addLine(picked->variantId, picked->label);
    // addLine() has already redrawn the rows, and the new line is the last: with three lines its
    // field is "adjust-line-2-quantity".
    const QString key = QStringLiteral("adjust-line-%1-quantity").arg(m_lines.size() - 1);
    if (auto* field = findChild<QLineEdit*>(key)) {
        // After the picker, where no window manager gives the window back its activation.
        activateWindow();
        field->setFocus();
    }
}

// Judges quantities by the same rule as adjustment(), passing over blanks, but gives the index of
// the first one that cannot be read, so that save() can find its field.
std::optional<std::size_t> StockAdjustForm::unreadableLine() const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (!m_lines[i].quantity.trimmed().isEmpty() &&
            !typedQuantity(m_lines[i].quantity, QuantityRange::eitherSign))
            return i;
    return std::nullopt;
}

QCoro::Task<> StockAdjustForm::save()
{
    const AppLocalizations l = AppLocalizations::of(this);
    // Checked ahead of adjustment(), which would also give nothing for this case: here the message
    // can say what is wrong and the focus can go to the field.
    if (const std::optional<std::size_t> unreadable = unreadableLine()) {
        SnackBar::of(this)->showMessage(quantityRefusal(l, QuantityRange::eitherSign));
        if (auto* field =
                findChild<QLineEdit*>(QStringLiteral("adjust-line-%1-quantity").arg(*unreadable)))
            field->setFocus();
        co_return;
    }
    // With unreadable quantities ruled out above, an empty result means no location or no quantity
    // at all.
    std::optional<stock_api::Adjustment> adjustment = this->adjustment();
    if (!adjustment) {
        SnackBar::of(this)->showMessage(l.opsAdjustFill());
        co_return;
    }
    // The request is moved into the call, so later edits to the form cannot change what is sent.
    const bool saved = co_await m_write->run(
        {.call = [adjustment = std::move(*adjustment)](const ManagerApi& api) -> QCoro::Task<> {
             co_await stock_api::adjust(api, adjustment);
         },
         .done = l.opsAdjusted()});
    // A write that did not succeed leaves the lines and the note as typed.
    if (saved)
        startOver();
}

// The location and the reason stay as chosen for the next adjustment, and m_serials keeps
// counting.
void StockAdjustForm::startOver()
{
    m_lines.clear();
    m_note->clear();
    drawLines();
}

} // namespace pos::app
