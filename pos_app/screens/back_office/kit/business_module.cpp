// The groups of the business functions and the rules that group and find modules.
#include "pos_app/screens/back_office/kit/business_module.h"

#include "pos_app/l10n/app_localizations.h"

#include <algorithm>

namespace pos::app {
namespace {

// Keeps one table row of labels, name and glyph per business group, and sorts and searches modules
// by plain text. The group functions all read their row through lookOf; the labels are pointers to
// member functions, so the text comes from the AppLocalizations passed at each call. For
// searching, folded lowers the case of both sides and terms splits the query, after which a module
// matches when every term is contained in its text.
struct GroupLook {
    QString (AppLocalizations::*label)() const;
    QString (AppLocalizations::*shortLabel)() const;
    const char* name;
    Icon glyph;
};

const GroupLook& lookOf(BusinessGroup group)
{
    using L = AppLocalizations;
    // Rows are found by the enum's numeric value, so they must stand in the order of
    // BusinessGroup: products is 2 and reads the third row. A group added to the enum needs its
    // row at the same place here.
    static const GroupLook looks[] = {
        {&L::grpOverview, &L::grpShortOverview, "overview", Icon::dashboard},
        {&L::grpSales, &L::grpShortSales, "sales", Icon::cart},
        {&L::grpProducts, &L::grpShortProducts, "products", Icon::box},
        {&L::grpInventory, &L::grpShortInventory, "inventory", Icon::warehouse},
        {&L::grpPurchasing, &L::grpShortPurchasing, "purchasing", Icon::truck},
        {&L::grpCustomers, &L::grpShortCustomers, "customers", Icon::twoPeople},
        {&L::grpOnline, &L::grpShortOnline, "online", Icon::globe},
        {&L::grpAccounting, &L::grpShortAccounting, "accounting", Icon::wallet},
        {&L::grpReports, &L::grpShortReports, "reports", Icon::barChart},
        {&L::grpTeam, &L::grpShortTeam, "team", Icon::groupPeople},
        {&L::grpSettings, &L::grpShortSettings, "settings", Icon::devices},
    };
    return looks[static_cast<int>(group)];
}

// Lower case by the Unicode case mapping alone, the same in every locale.
QString folded(QStringView text)
{
    return text.toString().toLower();
}

// Splits at blanks and drops empty pieces, so "  red  shoe " gives "red" and "shoe", and blanks
// alone give an empty list.
QStringList terms(QStringView query)
{
    QStringList found;
    QString term;
    for (QChar c : query) {
        if (c.isSpace()) {
            // The exchange takes the finished term and leaves an empty one to collect the next, so
            // a run of blanks adds nothing.
            if (!term.isEmpty())
                found.append(std::exchange(term, {}));
        } else {
            term.append(c);
        }
    }
    // The last term has no blank after it to end it, so it is added here.
    if (!term.isEmpty())
        found.append(term);
    return found;
}

} // namespace

QString groupLabel(BusinessGroup group, const AppLocalizations& l)
{
    return (l.*lookOf(group).label)();
}

QString groupShortLabel(BusinessGroup group, const AppLocalizations& l)
{
    return (l.*lookOf(group).shortLabel)();
}

QString groupName(BusinessGroup group)
{
    return QString::fromLatin1(lookOf(group).name);
}

QIcon groupIcon(BusinessGroup group, bool active)
{
    return appIcon(lookOf(group).glyph, active ? IconWeight::bold : IconWeight::regular);
}

QString BusinessModule::path() const
{
    return routePath ? *routePath : QStringLiteral("/business/") + id;
}

std::vector<ModuleGroup> groupModules(const std::vector<BusinessModule>& modules)
{
    std::vector<ModuleGroup> groups;
    // One pass over the modules per group keeps their given order within it. A module whose group
    // were absent from allBusinessGroups would be left out of the result.
    for (BusinessGroup group : allBusinessGroups) {
        std::vector<BusinessModule> members;
        for (const BusinessModule& module : modules)
            if (module.group == group)
                members.push_back(module);
        if (!members.empty())
            groups.emplace_back(group, std::move(members));
    }
    return groups;
}

bool titleMatches(const BusinessModule& module, QStringView query)
{
    const QString title = folded(module.title);
    const QStringList wanted = terms(folded(query));
    // all_of is true for an empty list, so a query without terms matches here too.
    return std::all_of(wanted.begin(), wanted.end(),
                       [&title](const QString& term) { return title.contains(term); });
}

bool moduleMatches(const BusinessModule& module, QStringView query, const AppLocalizations& l)
{
    // The blanks between the parts keep a term from matching across the end of one and the start
    // of the next, since a term never holds a blank itself.
    const QString haystack =
        folded(module.title + QLatin1Char(' ') + module.help.value_or(QString()) +
               QLatin1Char(' ') + groupLabel(module.group, l));
    const QStringList wanted = terms(folded(query));
    return std::all_of(wanted.begin(), wanted.end(),
                       [&haystack](const QString& term) { return haystack.contains(term); });
}

} // namespace pos::app
