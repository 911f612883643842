// The writes of the product editor's variants: each asks what it needs, sends one request
// through runCall with the control that started it held, and refreshes the editor on success.
#pragma once

#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/products/edited_variant.h"
#include "pos_app/state/manager_session_notifier.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <string>
#include <vector>

namespace pos::app {

class Providers;

class VariantEditor {
public:
    // Owned by `screen`; `refresh` loads the editor again after a write.
    VariantEditor(QWidget* screen, Providers& providers, std::string productId,
                  std::function<void()> refresh);

    QCoro::Task<> addVariant(QWidget* trigger);
    QCoro::Task<> editVariant(EditedVariant variant, QWidget* trigger);
    // Off when it is on, on when it is off; nothing is asked, and the switch undoes it.
    QCoro::Task<> switchVariant(EditedVariant variant, QWidget* trigger);
    QCoro::Task<> deleteVariant(QString variantId, QWidget* trigger);
    QCoro::Task<> addBarcode(QString variantId, QWidget* trigger);
    QCoro::Task<> removeBarcode(QString barcodeId, QWidget* trigger);
    QCoro::Task<> addPack(QString variantId, QWidget* trigger);
    QCoro::Task<> removePack(QString packId, QWidget* trigger);
    QCoro::Task<> setReorderLevels(EditedVariant variant, std::vector<Place> places,
                                   QWidget* trigger);

private:
    // The write by runCall, then the refresh while the screen is there.
    QCoro::Task<> write(ManagerCall call, QWidget* trigger);

    QPointer<QWidget> m_screen;
    Providers& m_providers;
    std::string m_productId;
    std::function<void()> m_refresh;
};

} // namespace pos::app
