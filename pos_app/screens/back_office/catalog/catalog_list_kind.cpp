// The four lists' forms, bodies and subtitles.
#include "pos_app/screens/back_office/catalog/catalog_list_kind.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

QString member(const std::optional<Json>& row, const char* key)
{
    return row && row->contains(key) ? serverText(row->at(key)) : QString();
}

std::string typed(const std::map<QString, QString>& values, const char* key)
{
    const auto found = values.find(QString::fromLatin1(key));
    return found == values.end() ? std::string() : found->second.toStdString();
}

} // namespace

QString listName(CatalogList list)
{
    switch (list) {
    case CatalogList::categories:
        return QStringLiteral("categories");
    case CatalogList::brands:
        return QStringLiteral("brands");
    case CatalogList::units:
        return QStringLiteral("units");
    case CatalogList::taxes:
        return QStringLiteral("taxes");
    }
    return {};
}

QString listTitle(CatalogList list, const AppLocalizations& l)
{
    switch (list) {
    case CatalogList::categories:
        return l.catCategories();
    case CatalogList::brands:
        return l.catBrands();
    case CatalogList::units:
        return l.catUnits();
    case CatalogList::taxes:
        return l.catTaxes();
    }
    return {};
}

std::vector<FormDialogField> listFields(CatalogList list, const AppLocalizations& l,
                                        const std::optional<Json>& row)
{
    std::vector<FormDialogField> fields{{"name", l.accName(), member(row, "name")}};
    if (list == CatalogList::units)
        fields.push_back({"short_name", l.catShortName(), member(row, "short_name")});
    if (list == CatalogList::taxes)
        fields.push_back({"rate", l.catRate(), member(row, "rate"), TextKind::decimalNumber});
    return fields;
}

Json listBody(CatalogList list, const std::map<QString, QString>& values)
{
    Json body = {{"name", typed(values, "name")}};
    if (list == CatalogList::units) {
        const std::string shortName = typed(values, "short_name");
        body["short_name"] = shortName.empty() ? Json() : Json(shortName);
    }
    if (list == CatalogList::taxes)
        body["rate"] = typed(values, "rate");
    return body;
}

QString listSubtitle(CatalogList list, const Json& row)
{
    if (list == CatalogList::taxes) {
        const QString rate = member(row, "rate");
        return rate.isEmpty() ? rate : rate + QStringLiteral("%");
    }
    if (list == CatalogList::units)
        return member(row, "short_name");
    return {};
}

} // namespace pos::app
