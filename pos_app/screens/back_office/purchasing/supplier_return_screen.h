// Goods sent back to a supplier from one of the business's places, which lowers what is owed
// to that supplier.
#pragma once

#include "pos_app/screens/back_office/purchasing/buying_choices.h"

#include <QString>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

class QPushButton;

namespace pos::app {

class BuyingForm;
class Providers;
class ScreenWrite;

class SupplierReturnScreen : public QWidget {
    Q_OBJECT
public:
    // Opened from a supplier's account with its id, the form starts on that supplier.
    explicit SupplierReturnScreen(Providers& providers,
                                  std::optional<QString> supplierId = std::nullopt,
                                  QWidget* parent = nullptr);

private:
    QWidget* returnForm(const BuyingChoices& choices);
    QCoro::Task<> save();

    Providers& m_providers;
    std::optional<QString> m_supplierId;
    QPointer<BuyingForm> m_form;
    QPushButton* m_save = nullptr;
    // The supplier of the first try of the return being saved: the one whose account holds it
    // when that try was recorded, whatever the form was corrected to since.
    std::string m_firstTriedSupplier;
    ScreenWrite* m_write;
};

} // namespace pos::app
