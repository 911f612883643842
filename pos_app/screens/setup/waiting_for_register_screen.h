// A till paired with the business but not given a register yet: ask a manager, then try again.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace pos::app {

class ErrorText;

class WaitingForRegisterScreen : public QWidget {
    Q_OBJECT
public:
    explicit WaitingForRegisterScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QCoro::Task<> tryAgain();

    Providers& m_providers;
    ErrorText* m_error;
    QPushButton* m_tryAgain;
};

} // namespace pos::app
