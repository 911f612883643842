// The back-office role of the signed-in user.
#include "pos_app/state/business_access.h"

#include <algorithm>
#include <utility>

namespace pos::app {
namespace {

// The least each module needs; each test holds for the roles of the ones below it as well.
enum class Need { everyone, stock, manages, owner };

// Each id appears once, paired with the weakest access that opens it. A module left out of this
// table is open to every role, so a new restricted one needs a row here.
constexpr std::pair<std::string_view, Need> moduleNeeds[] = {
    {"today", Need::manages},         {"products", Need::stock},
    {"add-product", Need::stock},     {"catalog-lists", Need::stock},
    {"pending", Need::manages},       {"import", Need::stock},
    {"stock", Need::stock},           {"low-stock", Need::stock},
    {"movements", Need::stock},       {"adjust", Need::manages},
    {"counts", Need::manages},        {"transfers", Need::stock},
    {"suppliers", Need::stock},       {"purchase-orders", Need::stock},
    {"receive", Need::stock},         {"supplier-returns", Need::stock},
    {"payables", Need::owner},        {"customers", Need::manages},
    {"online-orders", Need::manages}, {"online-catalog", Need::manages},
    {"online-settings", Need::owner}, {"expenses", Need::manages},
    {"accounting", Need::manages},    {"reports", Need::manages},
    {"team", Need::manages},          {"password", Need::everyone},
    {"stores", Need::manages},        {"devices", Need::manages},
    {"registers", Need::manages},     {"pos-settings", Need::owner},
    {"receipts", Need::owner},        {"business", Need::owner},
};

} // namespace

bool BusinessAccess::mayOpen(std::string_view id) const
{
    const auto* found = std::find_if(std::begin(moduleNeeds), std::end(moduleNeeds),
                                     [id](const auto& entry) { return entry.first == id; });
    if (found == std::end(moduleNeeds))
        return true;
    // The tests nest: owner() implies manages(), which implies stock(). A stock clerk therefore
    // passes "transfers" but fails "adjust", and a manager passes both but fails "payables".
    switch (found->second) {
    case Need::everyone:
        return true;
    case Need::stock:
        return stock();
    case Need::manages:
        return manages();
    case Need::owner:
        return owner();
    }
    // Each Need returns above; a value without a case would end here and be refused, unlike an
    // unknown id.
    return false;
}

std::optional<std::string> businessRole(const std::optional<ManagerSession>& session)
{
    if (!session)
        return std::nullopt;
    const auto& roles = session->user.roles;
    // Only the first role counts: with manager listed before owner, the result is manager.
    return roles.empty() ? std::string() : roles.front();
}

BusinessAccess businessAccess(const std::optional<ManagerSession>& session)
{
    // Having no session and having no role become the same empty word here. The temporary string
    // lives until the constructor returns, and the object keeps only the StaffRole.
    return BusinessAccess(businessRole(session).value_or(std::string()));
}

} // namespace pos::app
