// The first screen of a till that belongs to no business yet: create an account, or sign in.
#pragma once

#include <QWidget>

namespace pos::app {

class WelcomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeScreen(QWidget* parent = nullptr);

signals:
    void createRequested();
    void signInRequested();
};

} // namespace pos::app
