// The lines editor of the buying forms.
#include "pos_app/screens/back_office/purchasing/cost_lines_editor.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/variant_picker.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// An emptied cost is a line given free; anything else must read as an amount.
std::optional<std::int64_t> typedCost(const QString& text)
{
    // The field's validator and items() both read costs through here, so they agree on what is
    // accepted: "  " gives 0, and text typedMoney cannot read gives none.
    if (text.trimmed().isEmpty())
        return 0;
    return typedMoney(text.trimmed());
}

} // namespace

// Starts with no lines. Each one is added by addLine, whether picked through the button or passed
// in by the owner, and m_lines keeps the pointers through which items() later reads the typed
// text.
CostLinesEditor::CostLinesEditor(Providers& providers, std::function<void()> onChange,
                                 QWidget* parent)
    : QWidget(parent), m_providers(providers), m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("lines-editor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(8);
    // The rows have a layout of their own above the button, so a new line lands after the earlier
    // ones and the button stays last.
    column->addLayout(m_rows);
    auto* add = themedButton(QStringLiteral("lines-add"), AppLocalizations::of(this).opsAddItem(),
                             ButtonLook::text);
    add->setIcon(appIcon(Icon::plus));
    connect(add, &QPushButton::clicked, this, [this] { startTask(this, m_providers, pick()); });
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(add);
    addRow->addStretch(1);
    column->addLayout(addRow);
}

QCoro::Task<> CostLinesEditor::pick()
{
    // The editor can be destroyed while the picker is open. The pointer turns null then, and the
    // pick is dropped instead of being added to a dead widget.
    const QPointer<CostLinesEditor> self(this);
    const std::optional<PickedVariant> picked = co_await pickVariant(this, m_providers);
    // Closing the picker without a choice changes nothing. Picking the same variant twice gives
    // two separate lines, as nothing merges them.
    if (picked && self)
        self->addLine(picked->variantId, picked->label);
}

void CostLinesEditor::addLine(std::string variantId, QString label)
{
    const AppLocalizations l = AppLocalizations::of(this);
    // The counter only goes up, so names are not reused: with line-1 and line-2 added and line-1
    // removed, the next is line-3, where the size of m_lines would give line-2 again.
    const QString key = QStringLiteral("line-%1").arg(++m_added);
    auto* row = new QWidget;
    row->setObjectName(key);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* name = new ThemedText(label, TextRole::bodyLarge);
    name->setObjectName(key + QStringLiteral("-label"));
    name->setMaxLines(2);
    name->setOwnDirection(true);
    // The validator answers none for a good quantity and otherwise the message to show.
    auto* quantity = new FormField(l.quantityLabel(), key + QStringLiteral("-quantity"),
                                   [l](const QString& text) -> std::optional<QString> {
                                       return typedQuantity(text)
                                           ? std::nullopt
                                           : std::optional(l.quantityInvalid());
                                   });
    quantity->setText(QStringLiteral("1"));
    quantity->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* cost =
        new FormField(l.purUnitCost(), key + QStringLiteral("-cost"),
                      [l](const QString& text) -> std::optional<QString> {
                          return typedCost(text) ? std::nullopt : std::optional(l.amountInvalid());
                      });
    cost->setText(fromMinorText(0));
    cost->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    for (FormField* field : {quantity, cost}) {
        // Figures read left to right in every language.
        field->edit()->setLayoutDirection(Qt::LeftToRight);
        // Connected after the starting texts are set, and textEdited ignores setText anyway; the
        // owner hears of the new line once, at the end of addLine.
        connect(field->edit(), &QLineEdit::textEdited, this, [this] { m_onChange(); });
    }
    // The button holds its row, not a position, because positions shift when an earlier line is
    // removed.
    QToolButton* removeButton =
        iconButton(appIcon(Icon::bin), l.removeDenomination(), key + QStringLiteral("-remove"),
                   [this, row] { remove(row); });
    layout->addWidget(name, 3, Qt::AlignVCenter);
    layout->addWidget(quantity, 1, Qt::AlignTop);
    layout->addWidget(cost, 1, Qt::AlignTop);
    layout->addWidget(removeButton, 0, Qt::AlignVCenter);
    m_rows->addWidget(row);
    // Stored before the callback runs, since the owner's callback reads count() and must find the
    // new line in it.
    m_lines.push_back({std::move(variantId), row, quantity, cost});
    m_onChange();
}

void CostLinesEditor::remove(QWidget* row)
{
    // The line leaves m_lines first, so neither the callback below nor a later items() meets
    // fields about to be deleted.
    std::erase_if(m_lines, [row](const Line& line) { return line.row == row; });
    row->hide();
    // Deleted later, not at once: this runs inside the click of a button that sits in the row.
    // Hiding it closes the gap meanwhile.
    row->deleteLater();
    m_onChange();
}

// Checks all the lines before collecting them. An editor without lines gives an empty list, which
// differs from the none of an unreadable figure.
std::optional<std::vector<CostLineItem>> CostLinesEditor::items()
{
    bool readable = true;
    for (const Line& line : m_lines)
        readable = validateAll({line.quantity, line.unitCost}) && readable;
    if (!readable)
        return std::nullopt;
    std::vector<CostLineItem> items;
    for (const Line& line : m_lines) {
        const std::optional<QString> quantity = typedQuantity(line.quantity->text());
        const std::optional<std::int64_t> cost = typedCost(line.unitCost->text());
        // The validators use these same two readers, so this stops nothing they accepted; it keeps
        // the dereferences below valid should the two ever differ.
        if (!quantity || !cost)
            return std::nullopt;
        items.push_back({line.variantId, *quantity, *cost});
    }
    return items;
}

} // namespace pos::app
