// A titled group of rows on the till's pages: the figures of the Z report, the groups of the
// settings hub. A card or plain; the title is left out when empty.
#pragma once

#include "pos_app/theme/type_scale.h"

#include <QFrame>

class QVBoxLayout;

namespace pos::app {

class TitledGroup : public QFrame {
    Q_OBJECT
public:
    TitledGroup(const QString& title, TextRole titleRole, bool card, QWidget* parent = nullptr);

    // Appends a row under the title.
    void add(QWidget* row);
    // Removes the rows, keeping the title.
    void clear();

private:
    QVBoxLayout* m_rows;
};

} // namespace pos::app
