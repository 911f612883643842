// The drop-down of the stock forms, which a barcode scan cannot change.
#pragma once

#include <QComboBox>

#include <optional>
#include <utility>
#include <vector>

namespace pos::app {

// A keyboard-wedge scanner types its code into whatever has the focus, and a drop-down takes
// typed characters as a search among its entries ("590…" would pick "5th Avenue"). This one
// ignores typed characters: it is opened by a press, Space or the arrow keys, and chosen from.
class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceBox(const QString& key, QWidget* parent = nullptr);

    // Entries of (label, id); the entry with `current` chosen, or none.
    void setEntries(const std::vector<std::pair<QString, QString>>& entries,
                    const std::optional<QString>& current);
    std::optional<QString> currentId() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace pos::app
