// The body of the order and return forms: supplier, place, note and product lines, read back as
// what to send, with the key that makes one save count once.
#include "pos_app/screens/back_office/purchasing/buying_form.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/stock/choice_box.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/ui/focus_when_shown.h"
#include "pos_app/ui/themed_text.h"

#include <QVBoxLayout>

namespace pos::app {
namespace {

// Builds the part the buying screens share, from choices already loaded: two drop-downs, a note
// and a lines editor in one column. Every edit, wherever it is made, passes through changed() to
// the owner's callback, which can then read the form's state. The owner reads the answers back
// through the accessors and turns them into request values with chosenId and costLinesOf. Widgets
// are made without a parent here and get one when a layout takes them in.
QWidget* captioned(const QString& label, QWidget* control)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new ThemedText(label, TextRole::labelMedium,
                                     ColorRef::role(&ColorScheme::onSurfaceVariant)));
    column->addWidget(control);
    control->setAccessibleName(label);
    return box;
}

} // namespace

std::optional<std::string> chosenId(const std::optional<QString>& id)
{
    return id ? std::optional(id->toStdString()) : std::nullopt;
}

std::vector<purchasing_api::CostLine> costLinesOf(const std::vector<CostLineItem>& items)
{
    std::vector<purchasing_api::CostLine> lines;
    for (const CostLineItem& item : items)
        lines.push_back({item.variantId, item.quantity.toStdString(), item.unitCost});
    return lines;
}

BuyingForm::BuyingForm(Providers& providers, const BuyingChoices& choices,
                       const BuyingFormShape& shape, std::function<void()> onChange,
                       QWidget* parent)
    : QWidget(parent), m_onChange(std::move(onChange))
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 8, 16, 16);
    m_column->setSpacing(12);
    m_supplier = new ChoiceBox(shape.supplierKey);
    m_supplier->setEntries(supplierEntries(choices), shape.supplierId);
    m_place = new ChoiceBox(shape.placeKey);
    m_place->setEntries(placeEntries(choices), std::nullopt);
    // Connected only after both boxes are filled, so that filling them does not run the callback.
    // The order form's callback reads its own pointer to this form, which is assigned only once
    // this constructor has returned.
    for (ChoiceBox* box : {m_supplier, m_place})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { changed(); });
    m_note = new FormField(shape.noteLabel, shape.noteKey);
    // textEdited fires for typing but not for setText, so a note set by code would not count as a
    // change.
    connect(m_note->edit(), &QLineEdit::textEdited, this, [this] { changed(); });
    m_lines = new CostLinesEditor(providers, [this] { changed(); });
    m_column->addWidget(
        captioned(l.accSupplier(), withCutShortNote(m_supplier, choices.suppliers)));
    m_column->addWidget(captioned(shape.placeLabel, withCutShortNote(m_place, choices.places)));
    m_column->addWidget(m_note);
    m_column->addWidget(m_lines);
    focusWhenShown(this, m_supplier);
}

std::optional<QString> BuyingForm::supplierId() const
{
    return m_supplier->currentId();
}

std::optional<QString> BuyingForm::placeId() const
{
    return m_place->currentId();
}

QString BuyingForm::note() const
{
    // A note of spaces alone comes back as an empty string.
    return m_note->text().trimmed();
}

void BuyingForm::changed()
{
    m_onChange();
}

} // namespace pos::app
