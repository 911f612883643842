// Back-office kit blocks with sample data; the loader gets a client that is never called.
#include "tools/ui_gallery/kit_blocks.h"

#include "pos_app/api/api_client.h"
#include "pos_app/api/api_exception.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/date_field.h"
#include "pos_app/screens/back_office/kit/filter_bar.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/manager_problem.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/errors.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>

namespace pos::gallery {
namespace {

using namespace pos::app;

// Takes the answer as a parameter, so one function serves both loader states: std::nullopt for the
// block still waiting, a text for the one that has content. The load never touches the ManagerApi
// it is handed.
QWidget* loader(Language language, std::optional<QString> content)
{
    auto* sample = new Sample(language);
    // Comes before the loader is built on these same providers, so that the client it finds there
    // is the idle one.
    idleClient(sample->providers());
    using Loader = ManagerLoader<QString>;
    // The captured content lives in the closure, not in the coroutine's frame. A QCoro::Task
    // starts at once and this body has no co_await, so content is read straight away; an await put
    // before the co_return would need the closure to stay alive until it resumes.
    auto load = [content](const ManagerApi&) -> QCoro::Task<std::optional<QString>> {
        co_return content;
    };
    // The second argument, a callback from the loader, is left unnamed because the sample text
    // offers nothing to press.
    auto build = [](const QString& text, std::function<void()>) -> QWidget* {
        return new ThemedText(text, TextRole::bodyLarge);
    };
    return sample->hold(new Loader(sample->providers(), load, build));
}

QWidget* loading(Language language)
{
    return loader(language, std::nullopt);
}

QWidget* loaded(Language language)
{
    return loader(language,
                  sampleText(language, "Ibuprofen 200 mg · 12 in stock",
                             "إيبوبروفين 200 ملغ · 12 في المخزون"));
}

// The error travels as an exception_ptr, so the callers can hand over unrelated exception types
// and the panel still receives the real one. The empty callback means that pressing the panel's
// action changes nothing in the sample.
QWidget* problem(std::exception_ptr error, Language language)
{
    auto* sample = new Sample(language);
    return sample->hold(new ManagerProblem(std::move(error), [] {}));
}

QWidget* forbidden(Language language)
{
    return problem(std::make_exception_ptr(ApiException(ApiErrorKind::forbidden, "GET",
                                                        "/api/v1/accounting/accounts", 403)),
                   language);
}

// Built without a status code, unlike the 403 of the forbidden sample: with a network failure
// there is no answer to take one from.
QWidget* offline(Language language)
{
    return problem(
        std::make_exception_ptr(ApiException(ApiErrorKind::network, "GET", "/api/v1/stock-levels")),
        language);
}

// An error that is not an ApiException, as when an answer arrives but does not have the expected
// shape.
QWidget* failed(Language language)
{
    return problem(std::make_exception_ptr(core::TypeError("\"data\" is not a list")), language);
}

QWidget* form(Language language)
{
    const AppLocalizations l = AppLocalizations::of(dialogOwner(language));
    Form fields;
    // One field of each kind used here. The amount is given as an integer, the quantity and the
    // date as text, and the choice gets its options as pairs of id and label with none named as
    // chosen.
    fields.text("name", l.opsReason(), sampleText(language, "Water damage", "تلف بسبب الماء"))
        .amount("cost", sampleText(language, "Unit cost", "تكلفة الوحدة"), 250075)
        .quantity("quantity", l.opsQuantity(), QStringLiteral("1.5"))
        .choice("location", l.opsLocation(),
                {{"loc-1", sampleText(language, "Main street", "الشارع الرئيسي")},
                 {"loc-2", sampleText(language, "Harbour branch", "فرع الميناء")}})
        .toggle("active", sampleText(language, "Active", "نشط"), true)
        .date("on", sampleText(language, "Date", "التاريخ"), QStringLiteral("2026-03-10"));
    auto* dialog = makeFormDialog(dialogOwner(language), l.catVariant(), fields);
    // The refusal of an amount that does not read, under its field.
    dialog->findChild<QLineEdit*>(QStringLiteral("form-cost"))->setText(QStringLiteral("1O.50"));
    // Clicking runs the save handler at once, so the text must be replaced first: the cost then
    // holds "1O.50", with a letter O where a zero belongs, in place of the 250075 it was built
    // with. Both lookups go by object name, "form-" and the field's key, and their results are
    // used unchecked, so renaming the "cost" key means renaming it here too.
    dialog->findChild<QPushButton*>(QStringLiteral("form-save"))->click();
    return embedded(dialog, language);
}

QWidget* confirm(Language language)
{
    const AppLocalizations l = AppLocalizations::of(dialogOwner(language));
    return embedded(new ConfirmDialog(dialogOwner(language), l.transferCancelConfirm(),
                                      {l.transferCancel(), l.confirmKeepIt()}),
                    language);
}

QWidget* askTextDialog(Language language)
{
    const AppLocalizations l = AppLocalizations::of(dialogOwner(language));
    return embedded(new AskTextDialog(dialogOwner(language), l.accVoidWhy()), language);
}

QWidget* chooseOneDialog(Language language)
{
    const AppLocalizations l = AppLocalizations::of(dialogOwner(language));
    return embedded(
        new ChooseOneDialog(dialogOwner(language), l.opsLocation(),
                            {{"loc-1", sampleText(language, "Main street", "الشارع الرئيسي")},
                             {"loc-2", sampleText(language, "Harbour branch", "فرع الميناء")}}),
        language);
}

// The date is fixed rather than today's, so the block looks the same on whatever day it is drawn.
QWidget* datePicker(Language language)
{
    const AppLocalizations l = AppLocalizations::of(dialogOwner(language));
    return embedded(makeDatePicker(dialogOwner(language), l.accFrom(), QDate(2026, 3, 10)),
                    language);
}

// Not a dialog, so the texts come straight from the language's locale instead of from a dialog
// owner, and a Sample holds the bar. The empty callback leaves a changed filter without effect.
QWidget* filterBar(Language language)
{
    auto* sample = new Sample(language);
    const AppLocalizations l = lookupAppLocalizations(localeOf(language));
    auto* bar = new FilterBar([] {});
    bar->addDate("from", l.accFrom(), QStringLiteral("2026-03-01"));
    bar->addDate("to", l.accTo(), QStringLiteral("2026-03-31"));
    bar->addLocations({{"loc-1", sampleText(language, "Main street", "الشارع الرئيسي")}});
    return sample->hold(bar);
}

} // namespace

void idleClient(app::Providers& providers)
{
    using namespace pos::app;
    // Replaces the provider's recipe only; the client is made when something first reads
    // managerApiProvider.
    providers.overrideWith(managerApiProvider,
                           FutureProvider<std::shared_ptr<const ManagerApi>>(
                               [](Ref) -> QCoro::Task<std::shared_ptr<const ManagerApi>> {
                                   // A function-local static is created on the first read and
                                   // lives until the program ends, so one manager serves the
                                   // clients of all samples and outlasts them.
                                   static QNetworkAccessManager http;
                                   co_return std::make_shared<const ManagerApi>(ApiClient(
                                       QUrl(QStringLiteral("https://kit.gallery.invalid/")), http));
                               }));
}

// The table stores the functions without calling them; each builds its widget when it is called
// with a language. The five builders that return embedded() are marked BlockKind::dialog, the
// others keep the default kind. A new block needs a function taking a Language and an entry here
// with its own name.
QList<GalleryBlock> kitBlocks()
{
    return {
        {QStringLiteral("kit-loading"), QSize(480, 240), loading},
        {QStringLiteral("kit-loaded"), QSize(480, 240), loaded},
        {QStringLiteral("kit-problem-forbidden"), QSize(480, 300), forbidden},
        {QStringLiteral("kit-problem-offline"), QSize(480, 300), offline},
        {QStringLiteral("kit-problem-error"), QSize(480, 300), failed},
        {QStringLiteral("kit-form"), QSize(480, 720), form, BlockKind::dialog},
        {QStringLiteral("kit-confirm"), QSize(440, 220), confirm, BlockKind::dialog},
        {QStringLiteral("kit-ask-text"), QSize(440, 240), askTextDialog, BlockKind::dialog},
        {QStringLiteral("kit-choose-one"), QSize(440, 300), chooseOneDialog, BlockKind::dialog},
        {QStringLiteral("kit-date-picker"), QSize(480, 460), datePicker, BlockKind::dialog},
        {QStringLiteral("kit-filter-bar"), QSize(720, 120), filterBar},
    };
}

} // namespace pos::gallery
