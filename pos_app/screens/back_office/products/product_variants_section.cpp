// The variant cards of the product editor.
#include "pos_app/screens/back_office/products/product_variants_section.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/switch_icon.h"
#include "pos_app/screens/back_office/products/product_choices.h"
#include "pos_app/screens/back_office/products/variant_editor.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// A write of the editor's; the editor's one write holds every control meanwhile.
using Press = std::function<QCoro::Task<>()>;

// The editor outlives the buttons: both belong to its screen.
template <class Button>
Button* writing(Button* button, VariantEditor& editor, Press press)
{
    // The button is also the connection's context object, so the handler goes when the button
    // does. It stores `press`, not a task: a task is one run of a coroutine, so each click has to
    // make a new one.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [&editor, press = std::move(press)] { editor.start(press()); });
    return button;
}

// `iconButton` gets an empty handler because the click belongs to `writing`, which connects the
// real one. A handler passed here as well would run beside the write, outside the editor's hold on
// its controls.
QToolButton* cardIcon(const QIcon& icon, const QString& tooltip, const QString& key,
                      VariantEditor& editor, Press write)
{
    QToolButton* button = iconButton(icon, tooltip, key, [] {});
    setButtonIcon(button, icon);
    return writing(button, editor, std::move(write));
}

// Builds the chips that start a dialog, such as adding a barcode or a pack. Like `cardIcon` it
// ends in `writing`, so `write` runs through the editor and not straight from the click.
QPushButton* actionChip(const QIcon& icon, const QString& text, const QString& key,
                        VariantEditor& editor, Press write)
{
    auto* chip = new QPushButton(text);
    chip->setObjectName(key);
    chip->setProperty("variant", QStringLiteral("chip"));
    // Qt makes push buttons inside a dialog auto-default, and Enter would then press one of them.
    // Turning it off keeps a chip from being set off by the keyboard that way.
    chip->setAutoDefault(false);
    setButtonIcon(chip, icon);
    return writing(chip, editor, std::move(write));
}

// A chip with its label ("<key>-label"); its layout for what follows the label.
RoundedBox* labelledChip(const QString& key, const QString& label)
{
    auto* chip = new RoundedBox(ColorRef::role(&ColorScheme::surfaceContainerHigh), 8);
    chip->setObjectName(key);
    chip->setBorder(ColorRef::role(&ColorScheme::outlineVariant));
    // Constructed on `chip`, this becomes the layout that `chip->layout()` returns, and
    // `removableChip` relies on that to append its button after the label.
    auto* line = new QHBoxLayout(chip);
    // Left, top, right, bottom: the right edge is narrower than the left because a remove button
    // may follow the label there.
    line->setContentsMargins(12, 2, 4, 2);
    line->setSpacing(4);
    auto* text = new ThemedText(label, TextRole::labelLarge);
    text->setObjectName(key + QStringLiteral("-label"));
    line->addWidget(text);
    return chip;
}

// A chip with its label and, at its end, the mark that removes it ("<key>-remove").
QWidget* removableChip(const QString& key, const QString& label, const QString& removeText,
                       VariantEditor& editor, Press remove)
{
    RoundedBox* chip = labelledChip(key, label);
    // The button's name derives from the chip's: a chip "pack-7" holds "pack-7-label" and
    // "pack-7-remove". Adding it to the layout puts it last and gives it to the chip.
    chip->layout()->addWidget(cardIcon(appIcon(Icon::cross), removeText,
                                       key + QStringLiteral("-remove"), editor, std::move(remove)));
    return chip;
}

// A chip of a code that nothing can remove: the server sent it without an id.
QWidget* plainChip(const QString& label)
{
    // Without an id there is nothing to build a distinct name from, so several such chips on one
    // card share this object name. A lookup by name can't tell them apart.
    return labelledChip(QStringLiteral("barcode-unnamed"), label);
}

// Lays the chips out in the order of the list. They come without a parent and get `row` as theirs
// when the layout takes them.
QWidget* chipRow(const QList<QWidget*>& chips)
{
    auto* row = new QWidget;
    auto* flow = new FlowLayout(8, 8, false, row);
    for (QWidget* chip : chips)
        flow->addWidget(chip);
    return row;
}

// A short-lived builder: `variantsSection` makes one per variant as a temporary, calls `make` and
// drops it, while the widgets live on. A click handler must therefore not capture `this` or one of
// the reference members; the handlers here hold copies of the data and a plain pointer to the
// editor.
class VariantCard {
public:
    VariantCard(const ProductChoices& choices, const EditedVariant& variant, VariantEditor& editor,
                const AppLocalizations& l, Qt::LayoutDirection direction)
        : m_choices(choices), m_variant(variant), m_editor(editor), m_l(l), m_direction(direction)
    {
    }

    // Returns a card without a parent, which the caller has to put into a layout. Each of the
    // three parts is built from `m_variant` as it stands now; a later change shows only when the
    // cards are built again.
    QWidget* make() const
    {
        auto* card = new RoundedBox(ColorRef::role(&ColorScheme::surfaceContainerLow), 12);
        card->setObjectName(QStringLiteral("variant-") + m_variant.id);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(8);
        column->addLayout(headLine());
        column->addWidget(barcodeChips());
        column->addWidget(packChips());
        return card;
    }

private:
    QHBoxLayout* headLine() const
    {
        const QString productName = m_choices.product.details.name;
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        auto* title = valueText(variantTitle(m_variant, productName), TextRole::titleMedium);
        title->setObjectName(key(QStringLiteral("title")));
        title->setMaxLines(0);
        titles->addWidget(title);
        auto* sku = valueText(m_variant.sku, TextRole::bodyMedium,
                              ColorRef::role(&ColorScheme::onSurfaceVariant));
        sku->setObjectName(key(QStringLiteral("sku")));
        sku->setVisible(!m_variant.sku.isEmpty());
        titles->addWidget(sku);

        auto* ends = new QWidget;
        auto* flow = new FlowLayout(4, 4, false, ends);
        auto* price = numberText(formattedAmount(m_variant.price), TextRole::titleMedium);
        price->setObjectName(key(QStringLiteral("price")));
        flow->addWidget(price);
        // Copied because the handlers below run long after this builder has gone. They send the
        // state that the card displayed when it was built.
        const EditedVariant variant = m_variant;
        VariantEditor* editor = &m_editor;
        flow->addWidget(cardIcon(appIcon(Icon::edit), m_l.catEdit(),
                                 QStringLiteral("variant-edit-") + variant.id, *editor,
                                 [editor, variant]() { return editor->editVariant(variant); }));
        // The tooltip names what a click does, while `switchIcon` is given the present state. An
        // active variant offers to deactivate, and `switchVariant` then sends the opposite of the
        // `active` held in the copy.
        flow->addWidget(cardIcon(switchIcon(variant.active, m_direction),
                                 variant.active ? m_l.accDeactivate() : m_l.accActivate(),
                                 QStringLiteral("variant-switch-") + variant.id, *editor,
                                 [editor, variant]() { return editor->switchVariant(variant); }));
        // The last variant of a product gets no delete button: with one variant the button is left
        // out, with two both cards have it.
        if (m_choices.product.variants.size() >= 2)
            flow->addWidget(cardIcon(
                appIcon(Icon::bin), m_l.catDelete(), QStringLiteral("variant-delete-") + variant.id,
                *editor, [editor, id = variant.id]() { return editor->deleteVariant(id); }));
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        // The stretch gives the spare width to the title and SKU. The price and buttons keep to
        // the top, level with the title even when it runs over several lines.
        line->addLayout(titles, 1);
        line->addWidget(ends, 0, Qt::AlignTop);
        return line;
    }

    // One chip per code, then the chip that adds another. The add chip comes last and is there
    // even for a variant without codes, so the row is not empty.
    QWidget* barcodeChips() const
    {
        VariantEditor* editor = &m_editor;
        QList<QWidget*> chips;
        for (const VariantBarcode& barcode : m_variant.barcodes) {
            // Removal is requested by the barcode's id, not by its text, so a code without one
            // gets a chip with no remove button.
            if (!barcode.id) {
                chips << plainChip(ltrIsolated(barcode.code));
                continue;
            }
            chips << removableChip(
                QStringLiteral("barcode-") + *barcode.id, ltrIsolated(barcode.code),
                m_l.catDelete(), *editor,
                [editor, id = *barcode.id]() { return editor->removeBarcode(id); });
        }
        chips << actionChip(appIcon(Icon::qrCode), m_l.catAddBarcode(),
                            QStringLiteral("add-barcode-") + m_variant.id, *editor,
                            [editor, id = m_variant.id]() { return editor->addBarcode(id); });
        return chipRow(chips);
    }

    // One removable chip per pack, then the two actions. A pack named "Box" with quantity "12"
    // reads "Box × 12".
    QWidget* packChips() const
    {
        VariantEditor* editor = &m_editor;
        QList<QWidget*> chips;
        for (const VariantPack& pack : m_variant.packs)
            chips << removableChip(QStringLiteral("pack-") + pack.id,
                                   pack.name + QStringLiteral(" \u00D7 ") +
                                       ltrIsolated(pack.quantity),
                                   m_l.catDelete(), *editor,
                                   [editor, id = pack.id]() { return editor->removePack(id); });
        chips << actionChip(appIcon(Icon::box), m_l.catAddPack(),
                            QStringLiteral("add-pack-") + m_variant.id, *editor,
                            [editor, id = m_variant.id]() { return editor->addPack(id); });
        // Takes the whole variant and the places by value, not just an id: the form is filled from
        // the variant's present levels and needs a pair of fields for each place.
        chips << actionChip(appIcon(Icon::lowPriority), m_l.catReorderLevels(),
                            QStringLiteral("reorder-") + m_variant.id, *editor,
                            [editor, variant = m_variant, places = m_choices.places]() {
                                return editor->setReorderLevels(variant, places);
                            });
        return chipRow(chips);
    }

    // `part` "title" and id "7" give "variant-title-7", while the card itself is "variant-7". Both
    // arguments go into one `arg` call, which fills the markers in a single pass, so a "%2" inside
    // an argument would not be replaced again.
    QString key(const QString& part) const
    {
        return QStringLiteral("variant-%1-%2").arg(part, m_variant.id);
    }

    // These references point at the caller's data and are good only while the section is being
    // built.
    const ProductChoices& m_choices;
    const EditedVariant& m_variant;
    VariantEditor& m_editor;
    const AppLocalizations& m_l;
    Qt::LayoutDirection m_direction;
};

} // namespace

QWidget* variantsSection(const ProductChoices& choices, VariantEditor& editor)
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("product-variants"));
    // The cards borrow this local by reference while they are made. No click handler keeps it, so
    // it may end with the function.
    const AppLocalizations l = AppLocalizations::of(section);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->addWidget(new ThemedText(l.catVariants(), TextRole::titleMedium), 1);
    auto* add = themedButton(QStringLiteral("add-variant"), l.catAddVariant(), ButtonLook::text);
    setButtonIcon(add, appIcon(Icon::plus));
    VariantEditor* shared = &editor;
    // The handler gets its own copy of the pointer, and with it the rule stated at `writing`: the
    // editor must outlive the button.
    head->addWidget(writing(add, editor, [shared]() { return shared->addVariant(); }));
    column->addLayout(head);
    // Read once, so the switch icons of one section agree on their direction. A later change of
    // the layout direction reaches them only when the section is rebuilt.
    const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    for (const EditedVariant& variant : choices.product.variants)
        column->addWidget(VariantCard(choices, variant, editor, l, direction).make());
    return section;
}

} // namespace pos::app
