// The new account's dialog: its code and name, its type and the kind of that type.
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

class QWidget;

namespace pos::app {

struct NewAccount {
    QString code; // trimmed; kept when blank, the server judges it
    QString name; // trimmed
    std::string type;
    std::string kind;
};

// Starts on "expense" / "expense"; choosing a type chooses its first kind and offers only its
// kinds. Code "account-code", name "account-name", type "account-type", kind "account-kind",
// Save "form-save"; none when cancelled or dismissed.
QCoro::Task<std::optional<NewAccount>> askNewAccount(QWidget* owner);

} // namespace pos::app
