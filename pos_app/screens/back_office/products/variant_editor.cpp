// The variant writes of the product editor.
#include "pos_app/screens/back_office/products/variant_editor.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/products/variant_forms.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

QString variantPath(const QString& variantId, const QString& suffix = {})
{
    return ManagerApi::resourcePath(QStringLiteral("variants/"), variantId.toStdString(), suffix);
}

ManagerCall posting(QString path, Json body)
{
    return [path = std::move(path), body = std::move(body)](
               const ManagerApi& api) -> QCoro::Task<> { co_await api.postJson(path, body); };
}

ManagerCall patching(QString path, Json body)
{
    return [path = std::move(path), body = std::move(body)](
               const ManagerApi& api) -> QCoro::Task<> { co_await api.patchJson(path, body); };
}

ManagerCall deleting(QString path)
{
    return [path = std::move(path)](const ManagerApi& api) -> QCoro::Task<> {
        co_await api.deleteJson(path);
    };
}

} // namespace

VariantEditor::VariantEditor(QWidget* screen, Providers& providers, std::string productId,
                             std::function<void()> refresh)
    : m_screen(screen), m_providers(providers), m_productId(std::move(productId)),
      m_refresh(std::move(refresh))
{
}

QCoro::Task<> VariantEditor::write(ManagerCall call, QWidget* trigger)
{
    // The editor goes with its screen: past an await, `this` is there only while it is.
    const QPointer<QWidget> screen = m_screen;
    const bool written = co_await runCall(screen, m_providers, std::move(call), {}, trigger);
    if (written && screen)
        m_refresh();
}

QCoro::Task<> VariantEditor::addVariant(QWidget* trigger)
{
    const QPointer<QWidget> screen = m_screen;
    const AppLocalizations l = AppLocalizations::of(screen);
    const auto answer = co_await askForm(screen, l.catAddVariant(), variantForm(l));
    if (!answer || !screen)
        co_return;
    co_await write(posting(ManagerApi::resourcePath(QStringLiteral("products/"), m_productId,
                                                    QStringLiteral("/variants")),
                           variantBody(*answer)),
                   trigger);
}

QCoro::Task<> VariantEditor::editVariant(EditedVariant variant, QWidget* trigger)
{
    const QPointer<QWidget> screen = m_screen;
    const AppLocalizations l = AppLocalizations::of(screen);
    const auto answer = co_await askForm(screen, l.catVariant(), variantForm(l, variant));
    if (!answer || !screen)
        co_return;
    co_await write(patching(variantPath(variant.id), variantBody(*answer)), trigger);
}

QCoro::Task<> VariantEditor::switchVariant(EditedVariant variant, QWidget* trigger)
{
    co_await write(patching(variantPath(variant.id), {{"is_active", !variant.active}}), trigger);
}

QCoro::Task<> VariantEditor::deleteVariant(QString variantId, QWidget* trigger)
{
    const QPointer<QWidget> screen = m_screen;
    const AppLocalizations l = AppLocalizations::of(screen);
    if (!co_await confirmDialog(screen, l.catDeleteVariantConfirm(),
                                {l.catDelete(), l.confirmKeep()}) ||
        !screen)
        co_return;
    co_await write(deleting(variantPath(variantId)), trigger);
}

QCoro::Task<> VariantEditor::addBarcode(QString variantId, QWidget* trigger)
{
    const QPointer<QWidget> screen = m_screen;
    const AppLocalizations l = AppLocalizations::of(screen);
    const auto values = co_await formDialog(screen, l.catAddBarcode(),
                                            {{QStringLiteral("code"), l.catBarcodeOrEmpty(), {}}});
    if (!values || !screen)
        co_return;
    co_await write(posting(variantPath(variantId, QStringLiteral("/barcodes")),
                           barcodeBody(values->at(QStringLiteral("code")))),
                   trigger);
}

QCoro::Task<> VariantEditor::removeBarcode(QString barcodeId, QWidget* trigger)
{
    co_await write(
        deleting(ManagerApi::resourcePath(QStringLiteral("barcodes/"), barcodeId.toStdString())),
        trigger);
}

QCoro::Task<> VariantEditor::addPack(QString variantId, QWidget* trigger)
{
    const QPointer<QWidget> screen = m_screen;
    const AppLocalizations l = AppLocalizations::of(screen);
    const auto answer = co_await askForm(screen, l.catAddPack(), packForm(l));
    if (!answer || !screen)
        co_return;
    co_await write(
        posting(variantPath(variantId, QStringLiteral("/pack-sizes")), packBody(*answer)), trigger);
}

QCoro::Task<> VariantEditor::removePack(QString packId, QWidget* trigger)
{
    co_await write(
        deleting(ManagerApi::resourcePath(QStringLiteral("pack-sizes/"), packId.toStdString())),
        trigger);
}

QCoro::Task<> VariantEditor::setReorderLevels(EditedVariant variant, std::vector<Place> places,
                                              QWidget* trigger)
{
    const QPointer<QWidget> screen = m_screen;
    const AppLocalizations l = AppLocalizations::of(screen);
    const auto values =
        co_await formDialog(screen, l.catReorderLevels(), reorderFields(l, variant, places));
    if (!values || !screen)
        co_return;
    const Json body = reorderBody(*values, places);
    co_await write(
        [path = variantPath(variant.id, QStringLiteral("/reorder-rules")),
         body](const ManagerApi& api) -> QCoro::Task<> { co_await api.putJson(path, body); },
        trigger);
}

} // namespace pos::app
