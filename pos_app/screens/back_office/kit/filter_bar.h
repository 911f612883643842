// The filters above a back-office list or report: dates, a location (or all of them) and a
// "Show" button. Edits wait for Show, so a half-set range never starts a load.
#pragma once

#include "pos_app/screens/back_office/kit/kit_dialogs.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QComboBox;

namespace pos::app {

class DateField;
class FlowLayout;

// The entries of a choice filter and, when they come from a list read only in part, how many of
// that list were read (see cutShortAt in paging.h).
struct FilterChoices {
    std::vector<Choice> entries;
    std::optional<int> cutShortAt;
};

class FilterBar : public QWidget {
    Q_OBJECT
public:
    // `onShow` runs when Show ("filter-show") is pressed; it reads the values below.
    explicit FilterBar(std::function<void()> onShow, QWidget* parent = nullptr);

    // A date filter "filter-<key>" starting at `initial` (isoDate text).
    void addDate(const QString& key, const QString& label, const QString& initial);
    // The location filter "filter-location": `allLabel` ("All" when empty) first, then
    // `locations` (id and name). With `cutShortAt` (see cutShortAt in paging.h) the locations
    // come from a list read only in part, and the first-page note under the filter says so.
    void addLocations(const std::vector<Choice>& locations,
                      const std::optional<QString>& initial = std::nullopt,
                      const QString& allLabel = {}, std::optional<int> cutShortAt = std::nullopt);

    // A choice "filter-<key>" of `choices`, showing nothing until one is picked; the first-page
    // note under it when they were cut short.
    void addChoice(const QString& key, const QString& label, const FilterChoices& choices);
    // A control of the screen's own, captioned like the filters, in the order added.
    void addFilter(const QString& label, QWidget* control);

    QString date(const QString& key) const;
    // The chosen location's id; none for all locations.
    std::optional<QString> location() const;
    // The key of the entry picked in the choice `key`; none while nothing is.
    std::optional<QString> choice(const QString& key) const;
    // Show, for a screen that renames it or holds it disabled while its report loads.
    QWidget* showButton() const { return m_show; }

private:
    FlowLayout* m_flow;
    QWidget* m_show;
    std::map<QString, DateField*> m_dates;
    QComboBox* m_location = nullptr;
    std::map<QString, QComboBox*> m_choices;
};

} // namespace pos::app
