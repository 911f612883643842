// A new purchase order: supplier, delivery place, note and lines, saved as a draft or saved and
// sent at once.
#pragma once

#include "pos_app/screens/back_office/purchasing/buying_choices.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QPushButton;

namespace pos::app {

class BuyingForm;
class Providers;
class ScreenWrite;

class PurchaseOrderFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseOrderFormScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QWidget* orderForm(const BuyingChoices& choices);
    void linesChanged();
    QCoro::Task<> save(bool send);

    Providers& m_providers;
    QPointer<BuyingForm> m_form;
    QPushButton* m_draft = nullptr;
    QPushButton* m_send = nullptr;
    ScreenWrite* m_write;
};

} // namespace pos::app
