// Writes how a supplier is reached (contact name, phone, and the e-mail when asked) as the
// isolated pieces the screens join.
#include "pos_app/screens/back_office/purchasing/supplier_contact.h"

#include "pos_app/l10n/language_direction.h"

namespace pos::app {

std::vector<QString> supplierContact(const Supplier& supplier, bool withEmail)
{
    std::vector<QString> parts;
    const auto add = [&](const std::optional<std::string>& fact,
                         QString (*isolated)(const QString&)) {
        if (fact)
            parts.push_back(isolated(QString::fromStdString(*fact)));
    };
    add(supplier.contactName, nameIsolated);
    add(supplier.phone, ltrIsolated);
    if (withEmail)
        add(supplier.email, ltrIsolated);
    return parts;
}

} // namespace pos::app
