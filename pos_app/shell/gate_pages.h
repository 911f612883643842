// The gate's own pages: the loading page and the card of an unexpected failure.
#pragma once

#include <QWidget>

#include <exception>

namespace pos::app {

// A spinner above "Loading the store's catalog…", centred.
class LoadingPage : public QWidget {
    Q_OBJECT
public:
    explicit LoadingPage(QWidget* parent = nullptr);
};

// The step card titled with the unexpected-error message, holding the failure's text.
QWidget* makeErrorCard(std::exception_ptr error, QWidget* parent = nullptr);

} // namespace pos::app
