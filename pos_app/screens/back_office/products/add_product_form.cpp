// The add-product form's widgets and how they show the screen's state.
#include "pos_app/screens/back_office/products/add_product_form.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/scan_field.h"
#include "pos_app/screens/back_office/products/product_cards.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/progress_spinner.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Builds the add-product form and mirrors the state its owner hands it; the form itself decides
// nothing about the product. Taps, scans and edits go out through the Actions callbacks, and the
// results come back as an AddProductState through showState(), which spreads it over field errors,
// the spinner, the card for a taken barcode, the drop-downs and the save button. The owner reads
// the input with the getters at the end. Of the callbacks, `barcodeEdited` may be left empty; the
// others are called unchecked and must be set.
QComboBox* choiceBox(const QString& key, const QString& label)
{
    auto* box = new QComboBox;
    box->setObjectName(key);
    box->setAccessibleName(label);
    return box;
}

std::optional<std::string> chosenId(const QComboBox* box)
{
    // The "no choice" entry carries an empty string as its data, and a box with nothing selected
    // gives an empty string too; both come back as no id.
    const QString id = box->currentData().toString();
    return id.isEmpty() ? std::nullopt : std::optional(id.toStdString());
}

// The entries after the first, the one of "no choice"; the choice made stays when it is still
// offered.
void fillChoices(QComboBox* box, const std::vector<std::pair<QString, QString>>& entries)
{
    // Read before the entries are removed, because removing the current entry moves the selection.
    const QVariant chosen = box->currentData();
    // Entry 0 stays in place, so the next one to remove is again at index 1.
    while (box->count() > 1)
        box->removeItem(1);
    for (const auto& [id, label] : entries)
        box->addItem(label, id);
    // findData() gives -1 for a choice that is no longer offered, and max() turns that into 0, the
    // "no choice" entry.
    box->setCurrentIndex(std::max(0, box->findData(chosen)));
}

// The first-page note under a captioned drop-down whose choices were read only in part.
void noteWhenCutShort(QWidget* field, const AllPages<NamedEntry>& choices)
{
    // The note is added to the layout captioned() gave the field, so `field` has to be the
    // captioned wrapper and not the bare combo box.
    if (const std::optional<int> shown = cutShortAt(choices))
        field->layout()->addWidget(firstPageNote(AppLocalizations::of(field), *shown));
}

} // namespace

AddProductForm::AddProductForm(Providers& providers, Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    const AppLocalizations l = AppLocalizations::of(this);
    // Makes a validator that ignores the text and looks up the error stored under the field's key.
    // It reads m_fieldErrors at the time of validation, so it follows each new state. The key is
    // kept as a bare pointer, which holds because the callers pass string literals.
    const auto fieldError = [this](const char* field) {
        return [this, field](const QString&) -> std::optional<QString> {
            const auto found = m_fieldErrors.find(field);
            return found == m_fieldErrors.end() ? std::nullopt : std::optional(found->second);
        };
    };
    m_name = new FormField(l.nameLabel(), QStringLiteral("product-name"), fieldError("name"));
    m_price = new FormField(l.priceLabel(), QStringLiteral("product-price"), fieldError("price"));
    m_price->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Keeps the digits and separators in left-to-right order on a right-to-left screen as well;
    // the barcode field does the same.
    m_price->edit()->setLayoutDirection(Qt::LeftToRight);
    m_sku = new FormField(l.skuOptionalLabel(), QStringLiteral("product-sku"), fieldError("sku"));
    m_barcode = new FormField(l.barcodeOptionalLabel(), QStringLiteral("product-barcode"),
                              fieldError("barcode"));
    m_barcode->edit()->setLayoutDirection(Qt::LeftToRight);
    // textChanged, unlike textEdited, also fires for text set by code, so the callback must be
    // ready for changes that did not come from the keyboard.
    connect(m_barcode->edit(), &QLineEdit::textChanged, this, [this] {
        if (m_actions.barcodeEdited)
            m_actions.barcodeEdited();
    });
    connect(m_barcode, &FormField::submitted, this, [this] { m_actions.check(barcode()); });
    m_checking = new ProgressSpinner(20);
    m_checking->setObjectName(QStringLiteral("product-barcode-checking"));
    m_checking->hide();
    auto* generate = themedButton(QStringLiteral("product-barcode-generate"), l.barcodeGenerate(),
                                  ButtonLook::text);
    connect(generate, &QPushButton::clicked, this, [this] { m_actions.generate(); });
    auto* barcodeRow = new QHBoxLayout;
    barcodeRow->setSpacing(8);
    barcodeRow->addWidget(m_barcode, 1);
    // Beside the field itself, below its caption.
    barcodeRow->addWidget(m_checking, 0, Qt::AlignBottom);
    barcodeRow->addWidget(generate, 0, Qt::AlignBottom);
    m_hitCard = new ViewSlot;

    auto* scan = new ScanField(
        providers, [this](const QString& code) { m_actions.scanned(code); }, l.barcodeScanLabel());

    m_tax = choiceBox(QStringLiteral("product-tax"), l.taxLabel());
    // This first entry, with its empty data, is the one fillChoices() leaves in place and
    // chosenId() reads as no choice. Until the lists arrive it is the only one offered.
    m_tax->addItem(l.noTax(), QString());
    m_category = choiceBox(QStringLiteral("product-category"), l.categoryLabel());
    m_category->addItem(l.none(), QString());
    m_inclusive = new ChoiceTile(ChoiceTile::Mark::toggle, {});
    m_inclusive->setObjectName(QStringLiteral("product-tax-inclusive"));
    m_inclusive->setTexts(l.taxInclusiveLabel());
    m_inclusive->setChecked(true);
    // The tile's checked state is flipped here by hand on each tap; taxInclusive() reads that
    // state.
    connect(m_inclusive, &QAbstractButton::clicked, this,
            [this] { m_inclusive->setChecked(!m_inclusive->isChecked()); });

    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("product-error"));
    m_save = themedButton(QStringLiteral("product-save"), l.addProductButton(), ButtonLook::filled);
    connect(m_save, &QPushButton::clicked, this, [this] { m_actions.save(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_name);
    column->addWidget(m_price);
    column->addWidget(m_sku);
    column->addLayout(barcodeRow);
    column->addWidget(m_hitCard);
    column->addWidget(scan);
    // The wrapper is kept as a member because showChoices() may later add a note under the
    // drop-down.
    m_taxField = captioned(l.taxLabel(), m_tax);
    column->addWidget(m_taxField);
    column->addWidget(m_inclusive);
    m_categoryField = captioned(l.categoryLabel(), m_category);
    column->addWidget(m_categoryField);
    column->addWidget(m_error);
    column->addWidget(m_save, 0, Qt::AlignTrailing);
}

// Can be called again for each change of state. The errors are stored before validateAll(), since
// the validators read them from m_fieldErrors; the other way round the fields would show the
// errors of the previous state.
void AddProductForm::showState(const AddProductState& state)
{
    m_fieldErrors = state.fieldErrors;
    validateAll({m_name, m_price, m_sku, m_barcode});
    m_checking->setVisible(state.checking);
    showHit(state.hit);
    showChoices(state);
    m_error->setText(state.error);
    // Saving is held back while the barcode belongs to a product that was found, and allowed again
    // once a state comes without a hit.
    m_save->setEnabled(!state.hit);
}

// Fills both drop-downs once, when taxes and categories are both there; if one list arrives first,
// neither box changes yet. The flag keeps later states from filling the boxes again and from
// adding the cut-short notes a second time.
void AddProductForm::showChoices(const AddProductState& state)
{
    if (m_choicesShown || !state.taxes || !state.categories)
        return;
    m_choicesShown = true;
    const AppLocalizations l = AppLocalizations::of(this);
    std::vector<std::pair<QString, QString>> taxes;
    for (const NamedEntry& tax : state.taxes->items)
        taxes.emplace_back(QString::fromStdString(tax.id),
                           l.taxWithRate({.name = QString::fromStdString(tax.name),
                                          .rate = QString::fromStdString(tax.rate.value_or(""))}));
    fillChoices(m_tax, taxes);
    std::vector<std::pair<QString, QString>> categories;
    for (const NamedEntry& category : state.categories->items)
        categories.emplace_back(QString::fromStdString(category.id),
                                QString::fromStdString(category.name));
    fillChoices(m_category, categories);
    noteWhenCutShort(m_taxField, *state.taxes);
    noteWhenCutShort(m_categoryField, *state.categories);
}

void AddProductForm::showHit(const std::optional<BarcodeHit>& hit)
{
    // The key joins barcode and product id with a line break, so that code "12" with id "3" and
    // code "1" with id "23" stay different instead of both reading "123".
    const std::optional<std::string> code =
        hit ? std::optional(hit->code + '\n' + hit->productId) : std::nullopt;
    // The same hit leaves the card as it is, so a state that changes something else does not
    // rebuild it.
    if (code == m_hitShown)
        return;
    m_hitShown = code;
    // The old card is taken out first, which also leaves the slot empty when there is no hit any
    // more.
    m_hitCard->showView(nullptr);
    if (!hit)
        return;
    m_hitCard->showView(
        barcodeTakenCard(AppLocalizations::of(this), *hit, [this] { m_actions.openHit(); }));
}

QString AddProductForm::name() const
{
    return m_name->text();
}

QString AddProductForm::price() const
{
    return m_price->text();
}

QString AddProductForm::sku() const
{
    return m_sku->text();
}

QString AddProductForm::barcode() const
{
    return m_barcode->text();
}

void AddProductForm::setBarcode(const QString& code)
{
    m_barcode->setText(code);
}

// Gives no id while "no tax" is selected, and so also before the taxes are loaded.
std::optional<std::string> AddProductForm::taxId() const
{
    return chosenId(m_tax);
}

std::optional<std::string> AddProductForm::categoryId() const
{
    return chosenId(m_category);
}

bool AddProductForm::taxInclusive() const
{
    return m_inclusive->isChecked();
}

void AddProductForm::focusName()
{
    m_name->edit()->setFocus();
}

} // namespace pos::app
