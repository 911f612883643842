// A supplier's contact.
#include "pos_app/screens/back_office/purchasing/supplier_contact.h"

#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"

#include <nlohmann/json.hpp>

namespace pos::app {

std::vector<QString> supplierContact(const Json& supplier, bool withEmail)
{
    std::vector<QString> parts;
    const auto add = [&](const char* key, QString (*isolated)(const QString&)) {
        if (memberOf(supplier, key).is_string())
            parts.push_back(isolated(serverText(memberOf(supplier, key))));
    };
    add("contact_name", nameIsolated);
    add("phone", ltrIsolated);
    if (withEmail)
        add("email", ltrIsolated);
    return parts;
}

} // namespace pos::app
