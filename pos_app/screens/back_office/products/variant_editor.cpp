// The variant writes of the product editor.
#include "pos_app/screens/back_office/products/variant_editor.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/products/variant_forms.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace pos::app {
namespace {

using Body = std::shared_ptr<Json>;

// A write whose body is what `ask` makes of a dialog's answer, asked while the write holds the
// editor: no other write's reload can take the pressed control away meanwhile.
template <class Send>
Write askedWrite(Body body, std::function<QCoro::Task<std::optional<Json>>()> ask, Send send)
{
    return {
        .call = [body, send](const ManagerApi& api) -> QCoro::Task<> { co_await send(api, *body); },
        .first = [body, ask = std::move(ask)]() -> QCoro::Task<bool> {
            std::optional<Json> asked = co_await ask();
            if (!asked)
                co_return false;
            *body = std::move(*asked);
            co_return true;
        }};
}

} // namespace

VariantEditor::VariantEditor(QWidget* screen, ScreenWrite* write, std::string productId)
    : m_screen(screen), m_write(write), m_productId(std::move(productId))
{
}

QCoro::Task<> VariantEditor::run(Write write)
{
    // The editor goes with its screen, and the screen loads again after each write.
    const QPointer<ScreenWrite> running = m_write;
    if (running)
        co_await running->run(std::move(write));
}

QCoro::Task<> VariantEditor::addVariant()
{
    const QPointer<QWidget> screen = m_screen;
    co_await run(askedWrite(
        std::make_shared<Json>(),
        [screen]() -> QCoro::Task<std::optional<Json>> {
            const AppLocalizations l = AppLocalizations::of(screen);
            const auto answer = co_await askForm(screen, l.catAddVariant(), variantForm(l));
            co_return answer&& screen ? std::optional(variantBody(*answer)) : std::nullopt;
        },
        [id = m_productId](const ManagerApi& api, Json body) {
            return catalogue_api::addVariant(api, id, std::move(body));
        }));
}

QCoro::Task<> VariantEditor::editVariant(EditedVariant variant)
{
    const QPointer<QWidget> screen = m_screen;
    co_await run(askedWrite(
        std::make_shared<Json>(),
        [screen, variant]() -> QCoro::Task<std::optional<Json>> {
            const AppLocalizations l = AppLocalizations::of(screen);
            const auto answer = co_await askForm(screen, l.catVariant(), variantForm(l, variant));
            co_return answer&& screen ? std::optional(variantBody(*answer)) : std::nullopt;
        },
        [id = variant.id.toStdString()](const ManagerApi& api, Json body) {
            return catalogue_api::editVariant(api, id, std::move(body));
        }));
}

QCoro::Task<> VariantEditor::switchVariant(EditedVariant variant)
{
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
                      co_return co_await confirmDialog(screen, l.catDeleteVariantConfirm(),
                                                       {l.catDelete(), l.confirmKeep()}) &&
                          screen;
                  }});
}

QCoro::Task<> VariantEditor::addBarcode(QString variantId)
{
    const QPointer<QWidget> screen = m_screen;
    co_await run(askedWrite(
        std::make_shared<Json>(),
        [screen]() -> QCoro::Task<std::optional<Json>> {
            const AppLocalizations l = AppLocalizations::of(screen);
            const auto values = co_await formDialog(
                screen, l.catAddBarcode(), {{QStringLiteral("code"), l.catBarcodeOrEmpty(), {}}});
            co_return values&& screen
                ? std::optional(barcodeBody(values->at(QStringLiteral("code"))))
                : std::nullopt;
        },
        [id = variantId.toStdString()](const ManagerApi& api, Json body) {
            return catalogue_api::addBarcode(api, id, std::move(body));
        }));
}

QCoro::Task<> VariantEditor::removeBarcode(QString barcodeId)
{
    co_await run({.call = [id = barcodeId.toStdString()](const ManagerApi& api) -> QCoro::Task<> {
        co_await catalogue_api::removeBarcode(api, id);
    }});
}

QCoro::Task<> VariantEditor::addPack(QString variantId)
{
    const QPointer<QWidget> screen = m_screen;
    co_await run(askedWrite(
        std::make_shared<Json>(),
        [screen]() -> QCoro::Task<std::optional<Json>> {
            const AppLocalizations l = AppLocalizations::of(screen);
            const auto answer = co_await askForm(screen, l.catAddPack(), packForm(l));
            co_return answer&& screen ? std::optional(packBody(*answer)) : std::nullopt;
        },
        [id = variantId.toStdString()](const ManagerApi& api, Json body) {
            return catalogue_api::addPack(api, id, std::move(body));
        }));
}

QCoro::Task<> VariantEditor::removePack(QString packId)
{
    co_await run({.call = [id = packId.toStdString()](const ManagerApi& api) -> QCoro::Task<> {
        co_await catalogue_api::removePack(api, id);
    }});
}

QCoro::Task<> VariantEditor::setReorderLevels(EditedVariant variant, std::vector<Place> places)
{
    const QPointer<QWidget> screen = m_screen;
    co_await run(askedWrite(
        std::make_shared<Json>(),
        [screen, variant, places]() -> QCoro::Task<std::optional<Json>> {
            const AppLocalizations l = AppLocalizations::of(screen);
            const auto values = co_await formDialog(screen, l.catReorderLevels(),
                                                    reorderFields(l, variant, places));
            co_return values&& screen ? std::optional(reorderBody(*values, places)) : std::nullopt;
        },
        [id = variant.id.toStdString()](const ManagerApi& api, Json body) {
            return catalogue_api::setReorderRules(api, id, std::move(body));
        }));
}

} // namespace pos::app
