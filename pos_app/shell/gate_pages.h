// The gate's own pages: the loading page and the card of an unexpected failure.
#pragma once

#include <QWidget>

#include <exception>

namespace pos::app {

// What the gate waits for: the stage itself, before it knows what to show, or the store of a
// known stage (the open shift of a signed-in member).
enum class Awaited { stage, store };

// A spinner above "Loading…" or "Loading the store's catalog…", centred.
class LoadingPage : public QWidget {
    Q_OBJECT
public:
    explicit LoadingPage(Awaited awaited, QWidget* parent = nullptr);
};

// The step card titled with the unexpected-error message, holding the failure's text.
QWidget* makeErrorCard(std::exception_ptr error, QWidget* parent = nullptr);

} // namespace pos::app
