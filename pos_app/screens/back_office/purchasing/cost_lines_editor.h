// The product lines of a form that buys or sends back goods: each line a product with the
// quantity and the unit cost typed for it, added through the variant picker.
#pragma once

#include "pos_app/state/providers.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace pos::app {

class FormField;

// One line as the server takes it.
struct CostLineItem {
    std::string variantId;
    QString quantity;      // as sent (typedQuantity: "2,5" in French is "2.5")
    std::int64_t unitCost; // minor units; 0 for an emptied field
};

// Each line's fields are "line-<n>-quantity" and "line-<n>-cost", its remove button
// "line-<n>-remove", with n counting the lines added to this editor from 1; the add button is
// "lines-add". `onChange` runs after every change: a line added or removed, a figure edited.
class CostLinesEditor : public QWidget {
    Q_OBJECT
public:
    CostLinesEditor(Providers& providers, std::function<void()> onChange,
                    QWidget* parent = nullptr);

    int count() const { return static_cast<int>(m_lines.size()); }
    // Adds a line with the quantity "1" and a unit cost of zero.
    void addLine(std::string variantId, QString label);
    // The lines in order; none when a quantity or a unit cost does not read, each such field
    // then showing its message under it.
    std::optional<std::vector<CostLineItem>> items();

private:
    struct Line {
        std::string variantId;
        QWidget* row;
        FormField* quantity;
        FormField* unitCost;
    };
    QCoro::Task<> pick();
    void remove(QWidget* row);

    Providers& m_providers;
    std::function<void()> m_onChange;
    QVBoxLayout* m_rows;
    std::vector<Line> m_lines;
    int m_added = 0;
};

} // namespace pos::app
