// The till's shift page: when the shift opened, its running figures and cash movements, cash in
// and out through the cash dialog, and the counted close that records the Z report.
#pragma once

#include "pos_app/screens/common/adaptive_view.h"
#include "pos_app/screens/shift/cash_count.h"
#include "pos_app/state/pos_state.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pos::app {

class AppLocalizations;
class ErrorText;

class ShiftScreen : public AdaptiveView {
    Q_OBJECT
public:
    static constexpr int noteLimit = 500;

    explicit ShiftScreen(Providers& providers, QWidget* parent = nullptr);

    // The count as typed, validated; none while a line is invalid.
    std::optional<std::vector<core::Denomination>> counted() const;
    // Appends an empty count line and puts the focus in it.
    void addRow();
    // Records a movement through the cash dialog; after one is recorded, syncs and opens the
    // drawer.
    QCoro::Task<> moveCash(core::CashMovementType type);
    // Closes the shift with the count and the note.
    QCoro::Task<> close();

protected:
    void arrange(const WindowLayout& layout) override;

private:
    // The widgets of one count line; rebuilt with the page, the texts live in m_lines.
    struct LineWidgets {
        QLineEdit* value;
        QLineEdit* count;
        QWidget* amount;
        QPushButton* remove;
    };

    QWidget* header(const AppLocalizations& l, const Shift& shift) const;
    QWidget* movementsSection(const AppLocalizations& l, const WindowLayout& layout);
    QWidget* countSection(const AppLocalizations& l, const WindowLayout& layout);
    QWidget* lineRow(const AppLocalizations& l, std::size_t index, bool compact);
    void refreshFigures();
    void refreshMovements();
    void refreshLines();
    void refreshReconciliation();
    void lineEdited();
    void removeRow(std::size_t index);
    void setBusy(bool busy);
    void showError(const std::optional<QString>& error);
    // The name of the field that is to have the focus once the page is rebuilt: the one that has
    // it now, or the count's first field when the count has not been shown yet.
    QString fieldToFocus() const;
    void focusField(const QString& name);

    Subscription m_shiftWatch;
    Subscription m_summaryWatch;
    Subscription m_movementsWatch;
    Subscription m_staffWatch;

    std::vector<CountLine> m_lines{CountLine{}};
    QString m_note;
    bool m_busy = false;
    std::optional<QString> m_error;
    bool m_allFiguresOpen = false;
    bool m_countShown = false;

    QWidget* m_page = nullptr;
    QVBoxLayout* m_figures = nullptr;
    QVBoxLayout* m_movements = nullptr;
    QVBoxLayout* m_lineRows = nullptr;
    std::vector<LineWidgets> m_lineWidgets;
    QVBoxLayout* m_reconciliation = nullptr;
    QLineEdit* m_noteField = nullptr;
    ErrorText* m_errorText = nullptr;
    QPushButton* m_closeButton = nullptr;
};

} // namespace pos::app
