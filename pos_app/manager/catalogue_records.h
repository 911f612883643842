// What the catalogue screens read beside the products themselves: a product waiting for
// approval, an entry of the four small lists products refer to, and an import's job.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pos::app {

struct PendingProduct {
    std::string id;
    std::string name;        // empty when the server has none
    std::string submittedBy; // the "submitted_by" person's name; empty when none

    // "id" a required text, "submitted_by" an object or null; a BadRow otherwise.
    static PendingProduct fromJson(const nlohmann::ordered_json& row);
};

// The four small lists that products refer to.
enum class CatalogueList { categories, brands, units, taxes };

inline constexpr std::array allCatalogueLists{CatalogueList::categories, CatalogueList::brands,
                                              CatalogueList::units, CatalogueList::taxes};

// A category, brand, unit or tax as its list shows it and its form starts from.
struct CatalogueEntry {
    std::string id;
    std::string name; // empty when the server has none
    // A unit's short name and a tax's rate in their text form; none when the server sent none.
    std::optional<std::string> shortName;
    std::optional<std::string> rate;

    // "id" is a required text; a BadRow otherwise.
    static CatalogueEntry fromJson(const nlohmann::ordered_json& row);
};

// The server's product import job.
struct ImportJob {
    std::string id;     // empty only for a job that has ended
    std::string status; // as sent
    std::string imported = "0";
    std::string refused = "0";
    // Each refused row's number and the server's reason, in the server's order.
    std::vector<std::pair<std::string, std::string>> errors;

    // "pending" and "processing": the server is still at it and the job is asked again.
    bool running() const;

    // The job in the "data" object of an upload's or a poll's answer, its values in their text
    // form. A BadRow when "data" is no object, "id" is neither a text nor null, a running job
    // has no "id", or "errors" is not a list of objects.
    static ImportJob fromAnswer(const nlohmann::ordered_json& answer);
};

} // namespace pos::app
