// Parking the current cart as a held sale, under an optional name, to serve another customer.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"

#include <QString>

class QLineEdit;

namespace pos::app {

class Providers;
class ThemedText;

// Closes with the typed label, possibly empty, or with none when cancelled.
class HoldDialog : public ResultDialog<QString> {
    Q_OBJECT
public:
    static constexpr int labelLimit = 60;

    explicit HoldDialog(QWidget* owner);

private:
    QLineEdit* m_label;
    ThemedText* m_counter;
};

// Asks for the label and holds the cart, then empties it and asks for a sync. Offered only while
// the cart has lines. A refusal (a medicine without its batch, a till that may not sell now) is
// told in the snack bar and leaves the cart as it was. Never throws.
QCoro::Task<> holdCurrentCart(QWidget* owner, Providers& providers);

} // namespace pos::app
