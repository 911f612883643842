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

class FilterBar : public QWidget {
    Q_OBJECT
public:
    // `onShow` runs when Show ("filter-show") is pressed; it reads the values below.
    explicit FilterBar(std::function<void()> onShow, QWidget* parent = nullptr);

    // A date filter "filter-<key>" starting at `initial` (isoDate text).
    void addDate(const QString& key, const QString& label, const QString& initial);
    // The location filter "filter-location": `allLabel` ("All" when empty) first, then
    // `locations` (id and name).
    void addLocations(const std::vector<Choice>& locations,
                      const std::optional<QString>& initial = std::nullopt,
                      const QString& allLabel = {});

    QString date(const QString& key) const;
    // The chosen location's id; none for all locations.
    std::optional<QString> location() const;

private:
    void addFilter(const QString& label, QWidget* control);

    FlowLayout* m_flow;
    QWidget* m_show;
    std::map<QString, DateField*> m_dates;
    QComboBox* m_location = nullptr;
};

} // namespace pos::app
