// The four lists' forms and subtitles.
#include "pos_app/screens/back_office/catalog/catalog_list_kind.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"

namespace pos::app {
namespace {

// An absent value and an empty one both come out as empty text, so a form or a row treats them
// alike.
QString shown(const std::optional<std::string>& text)
{
    return QString::fromStdString(text.value_or(std::string()));
}

// A key the form did not ask for gives an empty string instead of failing. This lets listFieldsOf
// read the same three keys for every list.
std::string typed(const std::map<QString, QString>& values, const char* key)
{
    const auto found = values.find(QString::fromLatin1(key));
    return found == values.end() ? std::string() : found->second.toStdString();
}

} // namespace

QString listName(CatalogueList list)
{
    return catalogue_api::listPath(list);
}

QString listTitle(CatalogueList list, const AppLocalizations& l)
{
    switch (list) {
    case CatalogueList::categories:
        return l.catCategories();
    case CatalogueList::brands:
        return l.catBrands();
    case CatalogueList::units:
        return l.catUnits();
    case CatalogueList::taxes:
        return l.catTaxes();
    }
    // Reached only by a value outside the four enumerators. Without a default case, compilers that
    // check switches over enums can point here when a list is added.
    return {};
}

// The keys given to the fields here are the ones listFieldsOf looks up, so a key renamed in one
// place has to be renamed in the other. Without an entry every field starts empty.
Form listForm(CatalogueList list, const AppLocalizations& l,
              const std::optional<CatalogueEntry>& entry)
{
    Form form;
    form.text(QStringLiteral("name"), l.accName(),
              entry ? QString::fromStdString(entry->name) : QString());
    if (list == CatalogueList::units)
        form.text(QStringLiteral("short_name"), l.catShortName(),
                  entry ? shown(entry->shortName) : QString());
    // The stored rate passes through serverNumberText before it fills the field. Zero is accepted,
    // so a tax of 0 percent can be saved.
    if (list == CatalogueList::taxes)
        form.quantity(QStringLiteral("rate"), l.catRate(),
                      entry ? serverNumberText(shown(entry->rate)) : QString(), false,
                      QuantityRange::zeroOrAbove);
    return form;
}

catalogue_api::EntryFields listFieldsOf(const std::map<QString, QString>& values)
{
    // Filled by position: name, short name, rate. For a brand, whose form asks only for the name,
    // the last two are empty.
    return {typed(values, "name"), typed(values, "short_name"), typed(values, "rate")};
}

QString listSubtitle(CatalogueList list, const CatalogueEntry& entry)
{
    if (list == CatalogueList::taxes) {
        const QString rate = shown(entry.rate);
        // A tax without a rate keeps an empty subtitle; percentText is called only when there is a
        // number to format.
        return rate.isEmpty() ? rate : percentText(rate);
    }
    if (list == CatalogueList::units)
        return shown(entry.shortName);
    return {};
}

} // namespace pos::app
