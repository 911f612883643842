// The plain views of the shift page: the movements as a table or as list entries, the
// reconciliation of counted against expected cash, and the entry that folds the full figures
// away on the phone.
#pragma once

#include "pos_app/state/pos_state.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QPushButton;

namespace pos::app {

class AppLocalizations;

// The signed amount of a movement: positive in, negative out.
std::int64_t signedAmount(const CashMovementRow& row);

// Time, reason and signed amount per movement under a header ("shift-movements-table"); under
// the reason, who approved a movement that needed it, named from `staff`.
class MovementsTable : public QWidget {
    Q_OBJECT
public:
    MovementsTable(const AppLocalizations& l, const std::vector<CashMovementRow>& rows,
                   const std::vector<StaffMember>& staff, QWidget* parent = nullptr);
};

// One movement as a list entry: an arrow in or out, the reason and its approver, the time and
// the amount.
class MovementEntry : public QWidget {
    Q_OBJECT
public:
    MovementEntry(const AppLocalizations& l, const CashMovementRow& row,
                  const std::vector<StaffMember>& staff, bool compact, QWidget* parent = nullptr);
};

// Expected cash, the counted total and the difference; both "—" while the count is invalid,
// the difference in the error colour whenever it is not 0. Boxed ("shift-reconciliation") or
// plain.
class Reconciliation : public QWidget {
    Q_OBJECT
public:
    Reconciliation(const AppLocalizations& l, std::int64_t expected,
                   std::optional<std::int64_t> counted, bool boxed, QWidget* parent = nullptr);
};

// A title that unfolds `body` under it when tapped.
class ExpandableEntry : public QWidget {
    Q_OBJECT
public:
    ExpandableEntry(const QString& title, bool open, QWidget* body, QWidget* parent = nullptr);

    bool isOpen() const;

signals:
    void toggled(bool open);

private:
    QPushButton* m_header;
    QWidget* m_body;
};

} // namespace pos::app
