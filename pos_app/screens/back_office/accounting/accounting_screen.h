// The entry to the business's books: before accounting is on, what switching on means and the
// switch itself for whoever may manage the books; once on, the balances that matter day to day
// and the accounting screens. Coming back from one of them loads the balances again.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace pos::app {

class ManagerLoaderBase;
class Providers;
class ScreenWrite;

// Asks before accounting is switched on: "accounting-start-cancel" or the filled
// "accounting-start-confirm", which alone answers yes.
class StartAccountingDialog : public ResultDialog<bool> {
    Q_OBJECT
public:
    explicit StartAccountingDialog(QWidget* owner);
};

class AccountingScreen : public QWidget {
    Q_OBJECT
public:
    explicit AccountingScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QCoro::Task<> start();
    // The accounting screen behind a tile; the books' own screens get whether the user may
    // manage them.
    QWidget* screenOf(const QString& tileKey, bool canManage);

    Providers& m_providers;
    ManagerLoaderBase* m_loader;
    ScreenWrite* m_write;
    // Set once the books are switched on here: their home replaces the page the person was on,
    // and the focus starts on its first control, wherever the dialog left it.
    bool m_startedHere = false;
};

} // namespace pos::app
