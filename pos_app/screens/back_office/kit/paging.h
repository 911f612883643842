// The notes of a back-office list that shows only part of what the server holds: a screen that
// reads only a first page, or a list read whole whose reading stopped before the server's last
// page. A list read on with "Show more" is a PagedList (paged_list.h).
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace pos::app {

class AppLocalizations;
class ThemedText;

// "Only the first 25 are shown." ("first-page-note"), under a list a screen reads one page of.
ThemedText* firstPageNote(const AppLocalizations& l, int count);

// `list` alone, or with the first-page note under it when the reading of every page stopped
// before the server's last (`cutShort`): a long list never ends without a word.
QWidget* withCutShortNote(QWidget* list, bool cutShort, int shown);
template <class Pages>
QWidget* withCutShortNote(QWidget* list, const Pages& pages)
{
    return withCutShortNote(list, pages.cutShort, static_cast<int>(pages.items.size()));
}

// How many were read when the reading of every page stopped before the server's last; none when
// it read to the end. A chooser fed by such a list says so beside its entries.
template <class Pages>
std::optional<int> cutShortAt(const Pages& pages)
{
    if (!pages.cutShort)
        return std::nullopt;
    return static_cast<int>(pages.items.size());
}

} // namespace pos::app
