// A supplier's contact.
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
