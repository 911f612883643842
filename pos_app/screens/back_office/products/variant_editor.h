// The writes of the product editor's variants: each asks what it needs while the editor's one
// write holds every control, sends one request and loads the editor again on success.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

namespace pos::app {

class Providers;
class ScreenWrite;
struct Write;

class VariantEditor {
public:
    // Owned by `screen`, whose writes `write` runs and which it loads again after each.
    VariantEditor(QWidget* screen, Providers& providers, ScreenWrite* write, std::string productId);

    // Starts `press`, one of the writes below that a button set off: a failure escaping it is
    // logged and told on the screen (startTask).
    void start(QCoro::Task<> press);

    QCoro::Task<> addVariant();
    QCoro::Task<> editVariant(EditedVariant variant);
    // Off when it is on, on when it is off; nothing is asked, and the switch undoes it.
    QCoro::Task<> switchVariant(EditedVariant variant);
    QCoro::Task<> deleteVariant(QString variantId);
    QCoro::Task<> addBarcode(QString variantId);
    QCoro::Task<> removeBarcode(QString barcodeId);
    QCoro::Task<> addPack(QString variantId);
    QCoro::Task<> removePack(QString packId);
    // One level and quantity per location read; a list of them cut short says so in the form.
    QCoro::Task<> setReorderLevels(EditedVariant variant, AllPages<Place> places);

private:
    QCoro::Task<> run(Write write);

    QPointer<QWidget> m_screen;
    Providers& m_providers;
    QPointer<ScreenWrite> m_write;
    std::string m_productId;
};

} // namespace pos::app
