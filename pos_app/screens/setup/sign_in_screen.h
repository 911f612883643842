// Who sells on this till: pick a staff member and enter the PIN, or sign in with an e-mail
// account.
#pragma once

#include "pos_app/state/pos_state.h"
#include "pos_app/state/providers.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QPushButton;

namespace pos::app {

class CountedField;
class ErrorText;
class ViewSlot;

class SignInScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int pinLength = 8;

    explicit SignInScreen(Providers& providers, QWidget* parent = nullptr);

private:
    enum class View { list, pin, account };
    void switchTo(View view);
    void showListAgain();
    QWidget* listView();
    QWidget* pinView();
    QWidget* accountView();
    QCoro::Task<> signIn();
    // The members who may sign in here: every one but the owners.
    std::vector<StaffMember> staff() const;

    Providers& m_providers;
    Subscription m_members;
    View m_view = View::list;
    std::optional<StaffMember> m_selected;
    bool m_busy = false;
    ViewSlot* m_slot;
    CountedField* m_pin = nullptr;
    ErrorText* m_error = nullptr;
    QPushButton* m_signIn = nullptr;
    // Says what the sign-in waits for while it runs: without the server it takes a while.
    QWidget* m_checking = nullptr;
};

} // namespace pos::app
