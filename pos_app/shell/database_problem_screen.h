// The screen the till shows instead of anything else when its database could not be opened:
// what went wrong in the user's words, where the data is, and the app's version. It offers no
// action; the user follows its advice and starts the app again.
#pragma once

#include "pos_app/data/local_database.h"

#include <QWidget>

namespace pos::app {

class AppLocalizations;

// The text of a failure kind; the exception's detail is for the log and never shown.
QString databaseProblemText(const AppLocalizations& l, DatabaseOpenFailure failure);

class DatabaseProblemScreen : public QWidget {
    Q_OBJECT
public:
    explicit DatabaseProblemScreen(const DatabaseOpenException& exception,
                                   QWidget* parent = nullptr);
};

} // namespace pos::app
