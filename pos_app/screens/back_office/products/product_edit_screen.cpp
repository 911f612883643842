// The product editor's page: its title bar, the loader of what it edits, the details form and
// the product's own writes.
#include "pos_app/screens/back_office/products/product_edit_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/product_photo.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/products/product_cards.h"
#include "pos_app/screens/back_office/products/product_choices.h"
#include "pos_app/screens/back_office/products/product_variants_section.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_button.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

using Selected = std::optional<QString> ProductDetails::*;

// "None" first, then the rows by name. A chosen id that is not among them shows None and stays
// chosen until the person picks another entry.
QComboBox* dropdown(const QString& key, const QString& label, const AppLocalizations& l,
                    const std::vector<CatalogueEntry>& entries,
                    const std::optional<QString>& selected,
                    std::function<void(std::optional<QString>)> onChoose)
{
    auto* box = new QComboBox;
    box->setObjectName(key);
    box->setAccessibleName(label);
    // None carries an invalid QVariant as its data. The handler below turns that into no value, so
    // picking None clears the field rather than storing an empty id.
    box->addItem(l.none(), QVariant());
    for (const CatalogueEntry& entry : entries)
        box->addItem(QString::fromStdString(entry.name), QString::fromStdString(entry.id));
    // An unset choice gives -1 here, and so does findData for an id that is not in the list; max
    // then lifts both to row 0, None. An id found at index 2 selects that row.
    const int shown = selected ? box->findData(*selected) : -1;
    box->setCurrentIndex(std::max(0, shown));
    // QComboBox sends `activated` when a person picks an entry, not when code sets the index.
    // Showing None for an unlisted id therefore writes nothing, and the id stays in the draft.
    QObject::connect(box, &QComboBox::activated, box, [box, onChoose = std::move(onChoose)] {
        const QVariant id = box->currentData();
        onChoose(id.isValid() ? std::optional(id.toString()) : std::nullopt);
    });
    return box;
}

// The click handler flips the mark first and reports afterwards, so `onToggle` gets the state
// after the click: a tile that was on hands over false.
ChoiceTile* switchRow(const QString& key, const QString& title, bool on,
                      std::function<void(bool)> onToggle)
{
    auto* tile = new ChoiceTile(ChoiceTile::Mark::toggle, {});
    tile->setObjectName(key);
    tile->setTexts(title);
    tile->setChecked(on);
    QObject::connect(tile, &QAbstractButton::clicked, tile, [tile, onToggle = std::move(onToggle)] {
        tile->setChecked(!tile->isChecked());
        onToggle(tile->isChecked());
    });
    return tile;
}

// Two lines of text, and the Tab key moves on rather than typing a tab.
QPlainTextEdit* descriptionEdit(const QString& text)
{
    auto* edit = new QPlainTextEdit(text);
    edit->setObjectName(QStringLiteral("product-description"));
    edit->setTabChangesFocus(true);
    // The margin and the frame count twice, for top and bottom. With a line spacing of 20, a
    // margin of 4 and a frame of 1 the height is 40 + 8 + 2 + 16 = 66.
    const int lines = 2 * edit->fontMetrics().lineSpacing();
    edit->setFixedHeight(lines + 2 * static_cast<int>(edit->document()->documentMargin()) +
                         2 * edit->frameWidth() + 16);
    return edit;
}

// Gives `field` the focus the first time it is shown: the loader puts the form on screen only
// after it is built, and a hidden field takes no focus.
class FocusWhenShown : public QObject {
public:
    // The filter is a child of the field, so it is also deleted with a field that is never shown.
    explicit FocusWhenShown(QWidget* field) : QObject(field) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Works once: the filter takes itself off after the first show, so showing the field again
        // leaves the focus where it is. It is still running its own method here, hence deleteLater
        // and not a direct delete.
        if (event->type() == QEvent::Show) {
            static_cast<QWidget*>(watched)->setFocus(Qt::OtherFocusReason);
            watched->removeEventFilter(this);
            deleteLater();
        }
        // False lets the event go on to the field, which still has to handle being shown.
        return false;
    }
};

} // namespace

// Members are initialised in the order the header declares them. The variant editor is handed both
// m_write and m_productId, so those two must stay declared before m_variants.
ProductEditScreen::ProductEditScreen(Providers& providers, std::string productId, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_productId(std::move(productId)),
      m_write(new ScreenWrite(this, providers,
                              [this] {
                                  // The list is made inside a function because none of the three
                                  // widgets exists yet at this point. Each call reads the members
                                  // as they are by then.
                                  return QList<QWidget*>{m_loader, m_photo, m_delete};
                              })),
      m_variants(this, providers, m_write, m_productId)
{
    setObjectName(QStringLiteral("product-editor"));
    const AppLocalizations l = AppLocalizations::of(this);
    auto* loader = new ManagerLoader<ProductChoices>(
        providers,
        [id = m_productId](const ManagerApi& api) -> QCoro::Task<std::optional<ProductChoices>> {
            co_return co_await loadProductChoices(api, id);
        },
        [this](const ProductChoices& choices, std::function<void()>) { return content(choices); });
    m_loader = loader;
    // The write helper is created before the loader, so it is given the loader here, before a
    // click can start a write.
    m_write->setLoader(loader);

    // Both work whatever the loader shows: they need only the product's id.
    m_photo =
        iconButton(appIcon(Icon::camera), l.catPhoto(), QStringLiteral("product-photo"), [] {});
    setButtonIcon(m_photo, appIcon(Icon::camera));
    // The handler passed when the button was made does nothing; this connection is what starts the
    // work. The same goes for the delete button.
    connect(m_photo, &QToolButton::clicked, this,
            [this] { startTask(this, m_providers, photo()); });
    m_delete =
        iconButton(appIcon(Icon::bin), l.catDelete(), QStringLiteral("product-delete"), [] {});
    setButtonIcon(m_delete, appIcon(Icon::bin));
    connect(m_delete, &QToolButton::clicked, this,
            [this] { startTask(this, m_providers, remove()); });

    framePage(this, l.catEditProduct(), {m_photo, m_delete}).body->addWidget(loader, 1);
}

void ProductEditScreen::refresh()
{
    m_loader->restart();
}

// Builds new widgets for the choices it is given. The draft belongs to the screen and not to these
// widgets, so details typed but not saved carry over from one build to the next.
QWidget* ProductEditScreen::content(const ProductChoices& choices)
{
    // Has to come before detailsForm, which takes its starting values from the draft and not from
    // `choices`.
    m_draft.fill(choices.product.details);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (choices.product.pending)
        column->addWidget(pendingApprovalCard(
            AppLocalizations::of(this),
            [this](QWidget*) { startTask(this, m_providers, approve()); },
            [this](QWidget*) { startTask(this, m_providers, reject()); }));
    column->addWidget(detailsForm(choices));
    column->addWidget(dividerLine());
    column->addWidget(variantsSection(choices, m_variants));
    return scrolledBody(page, {.maxWidth = 720});
}

// Each control writes its change into m_draft at once, so saveDetails reads the draft and has no
// need of the widgets, which a later load replaces.
QWidget* ProductEditScreen::detailsForm(const ProductChoices& choices)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const ProductDetails& shown = m_draft.shown();
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* name = new FormField(l.accName(), QStringLiteral("product-name"));
    name->setText(shown.name);
    // QLineEdit sends `textEdited` for the person's typing but not for setText, so filling the
    // field is not taken for a change.
    connect(name->edit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { m_draft.edited().name = text; });
    column->addWidget(name);
    QPlainTextEdit* description = descriptionEdit(shown.description);
    // Unlike `textEdited`, this signal also follows changes made by code. The text was set when
    // the edit was created, before this connection, so filling it does not reach the draft.
    connect(description, &QPlainTextEdit::textChanged, this,
            [this, description] { m_draft.edited().description = description->toPlainText(); });
    column->addWidget(captioned(l.accDescription(), description));

    // Makes one handler for each list. `member` says which field of the draft it writes, so a pick
    // among the brands changes brandId alone, and None arrives as no value.
    const auto choose = [this](Selected member) {
        return [this, member](std::optional<QString> id) { m_draft.edited().*member = id; };
    };
    // `entries` refers into `choices` rather than copying the lists. The table lasts only for this
    // call, and the drop-downs take their own copies of names and ids.
    const struct {
        const char* key;
        QString label;
        const AllPages<CatalogueEntry>& entries;
        Selected member;
    } lists[] = {
        {"product-category", l.categoryLabel(), choices.categories, &ProductDetails::categoryId},
        {"product-brand", l.catBrand(), choices.brands, &ProductDetails::brandId},
        {"product-unit", l.catUnit(), choices.units, &ProductDetails::unitId},
        {"product-tax", l.taxLabel(), choices.taxes, &ProductDetails::taxId},
    };
    for (const auto& list : lists)
        column->addWidget(captioned(
            list.label,
            withCutShortNote(dropdown(QString::fromLatin1(list.key), list.label, l,
                                      list.entries.items, shown.*list.member, choose(list.member)),
                             list.entries)));

    column->addWidget(switchRow(QStringLiteral("product-tax-inclusive"), l.catPricesIncludeTax(),
                                shown.taxInclusive,
                                [this](bool on) { m_draft.edited().taxInclusive = on; }));
    column->addWidget(switchRow(QStringLiteral("product-active"), l.catActive(), shown.active,
                                [this](bool on) { m_draft.edited().active = on; }));

    auto* save = themedButton(QStringLiteral("product-save"), l.accSave(), ButtonLook::filled);
    connect(save, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, saveDetails()); });
    column->addWidget(save, 0, Qt::AlignLeading);

    // Only the first form built takes the focus. Without the flag, the form built after each
    // reload would move the cursor back to the name while the person works elsewhere on the page.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        new FocusWhenShown(name->edit());
    }
    return form;
}

QCoro::Task<> ProductEditScreen::saveDetails()
{
    // One copy goes both to the server and to the draft's saved(), so the new base is exactly what
    // was sent. Fields untouched since then follow the server at the next fill: sent as `Tea ` and
    // returned as `Tea`, the name shows `Tea`.
    const ProductDetails sent = m_draft.shown();
    co_await m_write->run({
        .call = [id = m_productId, sent](const ManagerApi& api) -> QCoro::Task<> {
            co_await catalogue_api::saveProductDetails(api, id, sent);
        },
        .done = AppLocalizations::of(this).catSaved(),
        .succeeded = [this, sent] { m_draft.saved(sent); },
    });
}

// Leaves reloadOnSuccess at its default, unlike reject, remove and photo: the product remains and
// the page stays open on it.
QCoro::Task<> ProductEditScreen::approve()
{
    co_await m_write->run({.call = [id = m_productId](const ManagerApi& api) -> QCoro::Task<> {
        co_await catalogue_api::approveProduct(api, id);
    }});
}

// Asks for a reason, sends the refusal with it and closes the page. The question runs as the
// write's `first` step, and answering false there calls the write off before anything is sent.
QCoro::Task<> ProductEditScreen::reject()
{
    const QPointer<ProductEditScreen> self(this);
    // The reason is asked while the write holds the page: no other write's reload can take
    // the pressed button away meanwhile.
    const auto reason = std::make_shared<std::string>();
    // `first` fills the shared string and `call` reads it afterwards. Each lambda holds its own
    // copy of the pointer, so both reach the same text.
    const bool rejected = co_await m_write->run({
        .call = [id = m_productId, reason](const ManagerApi& api) -> QCoro::Task<> {
            co_await catalogue_api::rejectProduct(api, id, *reason);
        },
        .first = [self, reason]() -> QCoro::Task<bool> {
            const std::optional<QString> typed =
                co_await askText(self, AppLocalizations::of(self).catRejectWhy());
            // Only a dialog left without an answer stops here; an empty text that was given goes
            // on. The page may also have gone while the dialog was open.
            if (!typed || !self)
                co_return false;
            *reason = typed->toStdString();
            co_return true;
        },
        .reloadOnSuccess = false,
    });
    // True is the answer on which ProductDetailScreen::edit closes its own page as well. If the
    // write was called off, the editor stays open with its draft.
    if (rejected)
        closeWithResult(this, true);
}

// Follows the same path as reject, with a confirmation in place of the typed reason. There is no
// reload afterwards, as the product that would be loaded is gone.
QCoro::Task<> ProductEditScreen::remove()
{
    const QPointer<ProductEditScreen> self(this);
    const bool deleted = co_await m_write->run({
        .call = [id = m_productId](const ManagerApi& api) -> QCoro::Task<> {
            co_await catalogue_api::deleteProduct(api, id);
        },
        .first = [self]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            // `self` is tested after the answer has come, so a yes does not go on to the deletion
            // once the editor itself is gone.
            co_return co_await confirmDialog(self, l.catDeleteConfirm(),
                                             {l.catDelete(), l.confirmKeep()}) &&
                self;
        },
        .reloadOnSuccess = false,
    });
    if (deleted)
        closeWithResult(this, true);
}

// The upload runs through m_write like the other writes, so it holds the page's controls in the
// same way.
QCoro::Task<> ProductEditScreen::photo()
{
    // The answer is not shown: the editor holds no photo, so nothing loads again.
    Write write = productPhoto(this, m_productId);
    write.reloadOnSuccess = false;
    co_await m_write->run(std::move(write));
}

} // namespace pos::app
