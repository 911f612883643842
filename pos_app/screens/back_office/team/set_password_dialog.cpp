// Asks for a member's new password and checks it against the team's password rules; the team
// screen sends it.
#include "pos_app/screens/back_office/team/set_password_dialog.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/team/team_rules.h"
#include "pos_app/screens/common/form_field.h"

#include <QVBoxLayout>

namespace pos::app {

// Asks for one password and finishes only with a text that passwordRefusal accepts. Submitting the
// field and pressing Save run the same handler, so neither way gets round the check. A refused
// text, such as one of nine characters, leaves the dialog open.
SetPasswordDialog::SetPasswordDialog(QWidget* owner)
    : ResultDialog(owner, AppLocalizations::of(owner).setNewPassword(), 400)
{
    setObjectName(QStringLiteral("set-password-dialog"));
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* password =
        new PasswordField(l.memberPasswordLabel(), QStringLiteral("new-password"),
                          [l](const QString& text) { return passwordRefusal(l, text); });
    password->setHelp(l.memberPasswordHelp());
    content()->addWidget(password);
    const auto save = [this, password] {
        if (password->validate())
            finish(password->text());
    };
    connect(password, &FormField::submitted, this, save);
    addAction(l.cancel(), "new-password-cancel", false, [this] { reject(); });
    addAction(l.save(), "new-password-save", true, save);
}

} // namespace pos::app
