// The first screen of a till that belongs to no business yet: create an account, or sign in.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>

namespace pos::app {

class WelcomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeScreen(Providers& providers, QWidget* parent = nullptr);

signals:
    void createRequested();
    void signInRequested();
};

} // namespace pos::app
