// The add-product screen: its choices, the barcode check, a made code and the save.
#include "pos_app/screens/back_office/products/add_product_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/manager_read.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/problem_room.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/typed_lines_guard.h"
#include "pos_app/screens/back_office/products/product_detail_screen.h"
#include "pos_app/screens/back_office/products/products_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/account_messages.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/snack_bar.h"

#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {
namespace {

// The form's own messages for the fields a refusal names; empty when it names none of them.
std::map<std::string, QString> refusedFields(const AppLocalizations& l,
                                             const std::set<std::string>& fields)
{
    // Barcode, SKU and price match anywhere in the server's field name, so a nested name such as
    // "variants.0.sku" still reaches the SKU field. "name" has to match exactly, because other
    // fields could contain that word. Several refused fields each put their message under their
    // own key.
    std::map<std::string, QString> messages;
    for (const std::string& field : fields) {
        if (field.find("barcode") != std::string::npos)
            messages["barcode"] = l.barcodeTakenUnknown();
        if (field.find("sku") != std::string::npos)
            messages["sku"] = l.skuTaken();
        if (field == "name")
            messages["name"] = l.productNameRequired();
        if (field.find("price") != std::string::npos)
            messages["price"] = l.amountInvalid();
    }
    return messages;
}

} // namespace

// The form reports presses and scans through the callbacks, the tasks behind them change m_state,
// and refresh() hands it back to the form. The widgets are built before the first refresh(), which
// uses the form, the problem page and the stack. Both writes exist before the first task starts.
AddProductScreen::AddProductScreen(Providers& providers, std::optional<QString> barcode,
                                   QWidget* parent)
    : QWidget(parent), m_providers(providers), m_checks(new NewestRead(this))
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("add-product"));
    const auto start = [this](QCoro::Task<> task) {
        startTask(this, m_providers, std::move(task));
    };
    m_form =
        new AddProductForm(providers,
                           {.check = [this, start](const QString& code) { start(check(code)); },
                            .scanned = [this](const QString& code) { scanned(code); },
                            .barcodeEdited =
                                [this] {
                                    // The card describes the code that was in the field, so an
                                    // edit takes it away. A check still running is left alone:
                                    // check() compares its code with the field when the answer
                                    // comes.
                                    if (m_state.hit) {
                                        m_state.hit.reset();
                                        refresh();
                                    }
                                },
                            .generate = [this, start] { start(generate()); },
                            .openHit = [this] { openHit(); },
                            .save = [this, start] { start(save()); }});
    m_problem = new ProblemRoom([this] { startTask(this, m_providers, loadChoices()); });
    auto* body = new QWidget;
    m_body = new QStackedLayout(body);
    // The form is index 0 and the problem page index 1; refresh() picks between them by these
    // numbers.
    m_body->addWidget(scrolledBody(m_form, {.maxWidth = 640}));
    m_body->addWidget(m_problem);

    framePage(this, l.addProductTitle()).body->addWidget(body, 1);
    refresh();

    // The whole form is held from the press, through the barcode's last check, to the answer.
    // Without a reload: a lost answer leaves the form as typed, and the same product pressed
    // again goes under its first key; a corrected one refused because the first try was
    // recorded keeps the form too, and offers the products, read anew.
    m_write = new ScreenWrite(this, providers, [this] { return QList<QWidget*>{m_form}; });
    m_write->setRecordedShownBy([this] { return new ProductsScreen(m_providers); });
    // Nothing loads the form again, so only leaving the page asks.
    guardTypedLines(this, providers, nullptr, m_write, [this] { return holdsTyped(); });
    // Held while the server makes the code: a second press would make a second one.
    m_codeWrite = new ScreenWrite(this, providers, [this] {
        return QList<QWidget*>{findChild<QWidget*>(QStringLiteral("product-barcode-generate"))};
    });

    start(loadChoices());
    if (barcode) {
        // Kept so that holdsTyped() does not count a code the page was opened with as something
        // typed.
        m_openedWith = *barcode;
        m_form->setBarcode(*barcode);
        start(check(*barcode));
    }
}

void AddProductScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page can be shown again, for instance after another page covered it, and the focus
    // should then stay where it was.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_form->focusName();
    }
}

QCoro::Task<> AddProductScreen::loadChoices()
{
    // The page can be closed while the read is under way, so members are touched after the wait
    // only if it still exists.
    const QPointer<AddProductScreen> self(this);
    // Both lists travel in one result: if either read fails, neither is stored. That lets
    // refresh() test the taxes alone.
    struct Choices {
        AllPages<NamedEntry> taxes;
        AllPages<NamedEntry> categories;
    };
    ReadOutcome<Choices> read = co_await readFromServer<Choices>(
        m_providers, [](const ManagerApi& api) -> QCoro::Task<Choices> {
            Choices choices{.taxes =
                                co_await catalogue_api::namedEntries(api, CatalogueList::taxes)};
            choices.categories =
                co_await catalogue_api::namedEntries(api, CatalogueList::categories);
            co_return choices;
        });
    if (!self)
        co_return;
    m_loadError = read.failure;
    if (read.value) {
        m_state.taxes = std::move(read.value->taxes);
        m_state.categories = std::move(read.value->categories);
    }
    refresh();
}

QCoro::Task<> AddProductScreen::check(QString text)
{
    const QString code = text.trimmed();
    // What an earlier check left goes first: its card, the barcode's field error and its own error
    // line. An error line left by a save stays.
    m_state.hit.reset();
    m_state.fieldErrors.erase("barcode");
    if (m_errorOfCheck)
        setError(std::nullopt, false);
    m_state.checking = !code.isEmpty();
    refresh();
    // An emptied field has nothing to look up, and dropping the running check keeps its late
    // answer from showing.
    if (code.isEmpty()) {
        m_checks->drop();
        co_return;
    }
    const std::optional<ReadOutcome<std::optional<BarcodeHit>>> found =
        co_await m_checks->run<std::optional<BarcodeHit>>(
            m_providers, [code](const ManagerApi& api) {
                return catalogue_api::lookup(api, code.toStdString());
            });
    // No result means this check was superseded, so the state, `checking` included, now belongs to
    // whatever replaced it.
    if (!found)
        co_return;
    // A hit is stored only if the field still holds the code that was asked about. If "123" was
    // sent and the field now reads "1234", the answer is ignored, but the checking still ends. A
    // free code leaves the hit empty.
    if (found->failure)
        setError(managerErrorMessage(AppLocalizations::of(this), found->failure), true);
    else if (m_form->barcode().trimmed() == code)
        m_state.hit = std::move(*found->value);
    m_state.checking = false;
    refresh();
}

QCoro::Task<> AddProductScreen::generate()
{
    // Shared with the call's coroutine, which fills it in, so the text lives as long as either
    // side needs it.
    const auto code = std::make_shared<std::string>();
    const bool made =
        co_await m_codeWrite->run({.call = [code](const ManagerApi& api) -> QCoro::Task<> {
                                       *code = co_await catalogue_api::generateBarcode(api);
                                   },
                                   .tell =
                                       [this](const QString& text) {
                                           setError(text, false);
                                           refresh();
                                       }});
    if (!made)
        co_return;
    // The made code replaces whatever was typed, so a card about the earlier code no longer
    // applies. The new code is looked up when the product is saved.
    m_form->setBarcode(QString::fromStdString(*code));
    m_state.hit.reset();
    refresh();
}

QCoro::Task<> AddProductScreen::save()
{
    const AppLocalizations l = AppLocalizations::of(this);
    // Name and price are both judged before returning, so one press shows both messages. The price
    // test asks whether an amount was read, not whether it is above zero: a price read as 0
    // passes.
    const std::optional<std::int64_t> price = typedMoney(m_form->price());
    m_state.fieldErrors.clear();
    if (m_form->name().trimmed().isEmpty())
        m_state.fieldErrors["name"] = l.productNameRequired();
    if (!price)
        m_state.fieldErrors["price"] = l.amountInvalid();
    setError(std::nullopt, false);
    refresh();
    // A press during a barcode check goes no further than the field messages. A known hit is not
    // tested here; codeStillFree() turns it down.
    if (!m_state.fieldErrors.empty() || m_state.checking)
        co_return;
    // The values are copied before the first wait, so the product sent is the one on the form when
    // save was pressed.
    const QString barcode = m_form->barcode().trimmed();
    const catalogue_api::NewProduct product{.name = m_form->name().trimmed().toStdString(),
                                            .taxId = m_form->taxId(),
                                            .taxInclusive = m_form->taxInclusive(),
                                            .categoryId = m_form->categoryId(),
                                            .price = *price,
                                            .sku = m_form->sku().trimmed().toStdString(),
                                            .barcode = barcode.toStdString()};
    // What the call read and how it failed, for after the write.
    const auto created = std::make_shared<std::optional<ProductInfo>>();
    const auto refusal = std::make_shared<std::exception_ptr>();
    const QPointer<AddProductScreen> self(this);
    const bool saved = co_await m_write->run(
        {.call = [product, created, refusal](const ManagerApi& api) -> QCoro::Task<> {
             // The exception is kept so that failed() can read the refused fields from it, then
             // thrown on so that the write still sees the failure.
             try {
                 *created = co_await catalogue_api::createProduct(api, product);
             } catch (...) {
                 *refusal = std::current_exception();
                 throw;
             }
         },
         .first = [self, barcode]() -> QCoro::Task<bool> {
             if (!self)
                 co_return false;
             co_return co_await self->codeStillFree(barcode);
         },
         .tell = [this, refusal](const QString& text) { failed(*refusal, text); },
         .reloadOnSuccess = false});
    // Leaves before touching the page again when nothing was created.
    if (!saved || !*created)
        co_return;
    // The message comes before replace(), while this page is still in place to find the snack bar
    // from.
    SnackBar::of(this)->showMessage(
        l.productAdded(nameIsolated(QString::fromStdString((*created)->name))));
    // The detail takes this page's place; without a stack this page stays.
    replace(this, new ProductDetailScreen(m_providers, (*created)->id));
}

QCoro::Task<bool> AddProductScreen::codeStillFree(QString barcode)
{
    // No barcode and no card means there is nothing to look up, so the save may go on. A card
    // already showing stops it without asking the server again.
    if (barcode.isEmpty() || m_state.hit)
        co_return !m_state.hit;
    const QPointer<AddProductScreen> self(this);
    // The code is looked up again even if an earlier check found it free, since another product
    // may have taken it since. save() cleared the error line beforehand, so a failed lookup shows
    // up as m_state.error and stops the save. `self` is tested first because the other conditions
    // read members.
    co_await check(barcode);
    // Only the code this check found free is sent: one typed or scanned meanwhile is not.
    co_return self && !m_state.hit && !m_state.error && !m_state.checking &&
        m_form->barcode().trimmed() == barcode;
}

void AddProductScreen::failed(const std::exception_ptr& refusal, const QString& text)
{
    // Without a kept exception there are no fields to read, and `text` goes on the error line. A
    // refusal naming "sku" marks that field and leaves the line empty; one naming only "tax_id"
    // matches no message and shows `text` instead.
    const auto fields = refusal ? rejectedFields(refusal) : std::nullopt;
    auto messages = fields ? refusedFields(AppLocalizations::of(this), *fields)
                           : std::map<std::string, QString>();
    if (messages.empty())
        setError(text, false);
    else
        m_state.fieldErrors = std::move(messages);
    refresh();
}

void AddProductScreen::scanned(const QString& code)
{
    // The field is set before the check starts, because check() drops a hit whose code differs
    // from the field.
    m_form->setBarcode(code);
    startTask(this, m_providers, check(code));
}

void AddProductScreen::openHit()
{
    // Pushed on top rather than replacing this page, so the typed form is still there on return.
    if (m_state.hit)
        push(this, new ProductDetailScreen(m_providers, m_state.hit->productId));
}

bool AddProductScreen::holdsTyped() const
{
    // Spaces alone do not count, and neither do the tax, category and switch. Clearing a barcode
    // the page was opened with does count, since the field then differs from it.
    const auto typed = [](const QString& text) { return !text.trimmed().isEmpty(); };
    return typed(m_form->name()) || typed(m_form->price()) || typed(m_form->sku()) ||
        m_form->barcode().trimmed() != m_openedWith.trimmed();
}

void AddProductScreen::setError(std::optional<QString> error, bool ofCheck)
{
    // The flag is worked out after the error is stored, so clearing the error also clears the
    // flag. It is what lets the next check remove its predecessor's message but not a save's.
    m_state.error = std::move(error);
    m_errorOfCheck = ofCheck && m_state.error;
}

void AddProductScreen::refresh()
{
    m_form->showState(m_state);
    // The problem page shows only while the choices have never arrived. Once they have, a failed
    // load no longer hides the form.
    if (!m_loadError || m_state.taxes) {
        m_body->setCurrentIndex(0);
        return;
    }
    m_problem->showProblem(m_loadError);
    m_body->setCurrentIndex(1);
}

} // namespace pos::app
