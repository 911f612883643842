// The add-employee form: the new member's name, e-mail, first password, role, till PIN and the
// stores they work at. It creates the account on the server itself and answers with it.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/back_office_clients.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

class QComboBox;
class QVBoxLayout;

namespace pos::app {

class ErrorText;
class FormField;
class Providers;
class ScreenWrite;

// The fields are "member-name", "member-email", "member-password", "member-role" and
// "member-pin", each store a check box "member-store-<id>", the error line "member-error" and
// Save "member-save", held while the account is being created. Cancel or dismissal answers none.
class AddTeamMemberDialog : public ResultDialog<TeamMember> {
    Q_OBJECT
public:
    AddTeamMemberDialog(QWidget* owner, Providers& providers);

    static constexpr int pinLimit = 8;

private:
    QCoro::Task<> loadStores();
    // The open stores to tick, and the note that more were not read when the list was cut.
    void showStores(const AllPages<Place>& places);
    void tick(const std::string& id, bool ticked);
    void showError(const QString& text);
    QCoro::Task<> save();

    Providers& m_providers;
    FormField* m_name;
    FormField* m_email;
    FormField* m_password;
    QComboBox* m_role;
    FormField* m_pin;
    QVBoxLayout* m_stores;
    ErrorText* m_error;
    std::vector<std::string> m_chosen; // in the order they were ticked
    ScreenWrite* m_write;
};

} // namespace pos::app
