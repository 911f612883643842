// The variant writes of the product editor.
#include "pos_app/screens/back_office/products/variant_editor.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/products/variant_forms.h"
#include "pos_app/state/started_task.h"

#include <memory>

namespace pos::app {
namespace {

// A write of what `ask` makes of a dialog's answer, asked while the write holds the editor: no
// other write's reload can take the pressed control away meanwhile.
template <class Asked, class Send>
Write askedWrite(std::function<QCoro::Task<std::optional<Asked>>()> ask, Send send)
{
    // The two lambdas are stored apart in the `Write`, so they share the answer through this
    // pointer: `first` fills it and `call` reads it. `Asked` must be default-constructible, since
    // the value exists before anything is asked.
    const auto asked = std::make_shared<Asked>();
    // Both members are coroutine lambdas, whose captures live in the lambda and not in the
    // coroutine. The `Write` must therefore outlive the tasks it hands out.
    return {.call = [asked, send](const ManagerApi& api) -> QCoro::Task<> {
                // Passes the answer as an lvalue, so a `send` that takes it by value gets a copy
                // and the stored one stays whole.
                co_await send(api, *asked);
            },
            .first = [asked, ask = std::move(ask)]() -> QCoro::Task<bool> {
                std::optional<Asked> answer = co_await ask();
                // An empty answer ends the write before its request: `ask` returns one to say that
                // there is nothing to send.
                if (!answer)
                    co_return false;
                *asked = std::move(*answer);
                co_return true;
            }};
}

} // namespace

VariantEditor::VariantEditor(QWidget* screen, Providers& providers, ScreenWrite* write,
                             std::string productId)
    : m_screen(screen), m_providers(providers), m_write(write), m_productId(std::move(productId))
{
}

// `press` is the task of one click and is moved on, so it can't be started a second time.
void VariantEditor::start(QCoro::Task<> press)
{
    startTask(m_screen, m_providers, std::move(press));
}

QCoro::Task<> VariantEditor::run(Write write)
{
    // The editor goes with its screen, and the screen loads again after each write.
    const QPointer<ScreenWrite> running = m_write;
    // Does nothing if the write object has already gone. The local pointer is what the wait uses;
    // this editor may be destroyed during it, so no line after the `co_await` may touch a member.
    if (running)
        co_await running->run(std::move(write));
}

QCoro::Task<> VariantEditor::addVariant()
{
    // The dialog's lambda captures this pointer and not `this`. It turns null when the screen is
    // destroyed, which can happen while the dialog is open.
    const QPointer<QWidget> screen = m_screen;
    co_await run(askedWrite<catalogue_api::VariantFields>(
        [screen]() -> QCoro::Task<std::optional<catalogue_api::VariantFields>> {
            const AppLocalizations l = AppLocalizations::of(screen);
            const auto answer = co_await askForm(screen, l.catAddVariant(), variantForm(l));
            // Checked after the dialog has closed: a cancelled form or a screen that has gone
            // gives no fields, and then no request is made.
            co_return answer&& screen ? std::optional(variantFieldsOf(*answer)) : std::nullopt;
        },
        [id = m_productId](const ManagerApi& api, catalogue_api::VariantFields fields) {
            // A new variant is added under the product's id; the other requests here go by the id
            // of a variant, barcode or pack.
            return catalogue_api::addVariant(api, id, std::move(fields));
        }));
}

// The variant is taken by value, so the coroutine owns it across its waits even if the card it
// came from is rebuilt.
QCoro::Task<> VariantEditor::editVariant(EditedVariant variant)
{
    const QPointer<QWidget> screen = m_screen;
    co_await run(askedWrite<catalogue_api::VariantFields>(
        [screen, variant]() -> QCoro::Task<std::optional<catalogue_api::VariantFields>> {
            const AppLocalizations l = AppLocalizations::of(screen);
            // Passing the variant fills the form with its present values and leaves out the
            // barcode field, so the fields made of this answer hold no barcode.
            const auto answer = co_await askForm(screen, l.catVariant(), variantForm(l, variant));
            co_return answer&& screen ? std::optional(variantFieldsOf(*answer)) : std::nullopt;
        },
        [id = variant.id.toStdString()](const ManagerApi& api,
                                        catalogue_api::VariantFields fields) {
            return catalogue_api::editVariant(api, id, std::move(fields));
        }));
}

QCoro::Task<> VariantEditor::switchVariant(EditedVariant variant)
{
    // Without a `first` step the request needs no answer from the person. The new state is worked
    // out here from the variant on the card: active true sends false.
    co_await run({.call = [id = variant.id.toStdString(),
                           on = !variant.active](const ManagerApi& api) -> QCoro::Task<> {
        co_await catalogue_api::setVariantActive(api, id, on);
    }});
}

QCoro::Task<> VariantEditor::deleteVariant(QString variantId)
{
    const QPointer<QWidget> screen = m_screen;
    co_await run({.call = [id = variantId.toStdString()](const ManagerApi& api) -> QCoro::Task<> {
                      co_await catalogue_api::deleteVariant(api, id);
                  },
                  .first = [screen]() -> QCoro::Task<bool> {
                      const AppLocalizations l = AppLocalizations::of(screen);
                      // The operands run from left to right, so `screen` is looked at once the
                      // dialog has been answered. Deletion goes ahead only on a yes with the
                      // screen still there.
                      co_return co_await confirmDialog(screen, l.catDeleteVariantConfirm(),
                                                       {l.catDelete(), l.confirmKeep()}) &&
                          screen;
                  }});
}

// The answer type is itself optional: a field left blank reaches the request as no code, not as an
// empty string.
QCoro::Task<> VariantEditor::addBarcode(QString variantId)
{
    const QPointer<QWidget> screen = m_screen;
    using Code = std::optional<std::string>;
    co_await run(askedWrite<Code>(
        [screen]() -> QCoro::Task<std::optional<Code>> {
            const AppLocalizations l = AppLocalizations::of(screen);
            const auto values = co_await formDialog(
                screen, l.catAddBarcode(), {{QStringLiteral("code"), l.catBarcodeOrEmpty(), {}}});
            co_return values&& screen ? std::optional(barcodeOf(values->at(QStringLiteral("code"))))
                                      : std::nullopt;
        },
        [id = variantId.toStdString()](const ManagerApi& api, Code code) {
            return catalogue_api::addBarcode(api, id, std::move(code));
        }));
}

// Takes the barcode's own id, not the variant's, and sends the removal without asking first.
QCoro::Task<> VariantEditor::removeBarcode(QString barcodeId)
{
    co_await run({.call = [id = barcodeId.toStdString()](const ManagerApi& api) -> QCoro::Task<> {
        co_await catalogue_api::removeBarcode(api, id);
    }});
}

// Follows the same path as `addVariant`, with the pack form and the variant's id in place of the
// product's.
QCoro::Task<> VariantEditor::addPack(QString variantId)
{
    const QPointer<QWidget> screen = m_screen;
    co_await run(askedWrite<catalogue_api::PackFields>(
        [screen]() -> QCoro::Task<std::optional<catalogue_api::PackFields>> {
            const AppLocalizations l = AppLocalizations::of(screen);
            const auto answer = co_await askForm(screen, l.catAddPack(), packForm(l));
            co_return answer&& screen ? std::optional(packFieldsOf(*answer)) : std::nullopt;
        },
        [id = variantId.toStdString()](const ManagerApi& api, catalogue_api::PackFields fields) {
            return catalogue_api::addPack(api, id, std::move(fields));
        }));
}

// Needs the pack's id alone and, like `removeBarcode`, asks for no confirmation.
QCoro::Task<> VariantEditor::removePack(QString packId)
{
    co_await run({.call = [id = packId.toStdString()](const ManagerApi& api) -> QCoro::Task<> {
        co_await catalogue_api::removePack(api, id);
    }});
}

// The variant and the places are the copies held by the pressed chip, so the form shows the levels
// as the card had them.
QCoro::Task<> VariantEditor::setReorderLevels(EditedVariant variant, AllPages<Place> places)
{
    const QPointer<QWidget> screen = m_screen;
    using Rules = std::vector<catalogue_api::ReorderRule>;
    co_await run(askedWrite<Rules>(
        [screen, variant, places]() -> QCoro::Task<std::optional<Rules>> {
            const AppLocalizations l = AppLocalizations::of(screen);
            Form form = reorderForm(l, variant, places.items);
            // `cutShortAt` gives a number only if the list of places was cut short; the form then
            // carries a note with it, as some locations have no fields.
            if (const std::optional<int> read = cutShortAt(places))
                form.cutShortNote(*read);
            const auto answer = co_await askForm(screen, l.catReorderLevels(), std::move(form));
            // The rules must be made with the same `places` that built the form. The field keys
            // come from their ids, and a level at any other location is carried over unchanged.
            co_return answer&& screen
                ? std::optional(reorderRulesOf(answer->texts, variant, places.items))
                : std::nullopt;
        },
        [id = variant.id.toStdString()](const ManagerApi& api, Rules rules) {
            return catalogue_api::setReorderRules(api, id, std::move(rules));
        }));
}

} // namespace pos::app
