// The paging of the back-office lists: a "Show more" footer that reads the next page onto the
// list, the pages read so far, and a note where a screen reads only a first page.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPushButton;

namespace pos::app {

class AppLocalizations;
class ThemedText;

// The items of the pages read so far, in server order, and the number of the next page.
template <class Item>
class PagesRead {
public:
    // A page as the client answers it: its `items` and whether `hasMore` pages follow.
    template <class Page>
    void add(Page page)
    {
        for (auto& item : page.items)
            m_items.push_back(std::move(item));
        m_hasMore = page.hasMore;
        ++m_pagesRead;
    }
    void clear() { *this = {}; }

    const std::vector<Item>& items() const { return m_items; }
    bool hasMore() const { return m_hasMore; }
    int nextPage() const { return m_pagesRead + 1; }

private:
    std::vector<Item> m_items;
    bool m_hasMore = false;
    int m_pagesRead = 0;
};

// "Show more" under a list ("load-more"): shown only while more pages follow, disabled while
// one is being read, so one press reads one page.
class LoadMoreFooter : public QWidget {
    Q_OBJECT
public:
    explicit LoadMoreFooter(std::function<void()> onLoadMore, QWidget* parent = nullptr);

    void setState(bool hasMore, bool reading);
    QPushButton* button() const { return m_button; }

private:
    QPushButton* m_button;
};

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
