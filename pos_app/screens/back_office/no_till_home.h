// The back office alone, for a signed-in user whose role does not use a till: a banner saying so,
// with a way to sign out, above the dashboard.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace pos::app {

class NoTillHome : public QWidget {
    Q_OBJECT
public:
    explicit NoTillHome(Providers& providers, QWidget* parent = nullptr);

private:
    QCoro::Task<> signOut();

    Providers& m_providers;
    QPushButton* m_signOut;
};

} // namespace pos::app
