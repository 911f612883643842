// A delivery from a supplier without a purchase order: scanned, then added to the stock of a
// location in one step; the screen stays, ready for the next delivery.
#pragma once

#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace pos::app {

class ChoiceBox;
class ErrorText;
class ScannedLinesEditor;
class ScreenWrite;

// Loads the locations, the suppliers and the till's own location, then shows the form.
class ReceiveDeliveryScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReceiveDeliveryScreen(Providers& providers, QWidget* parent = nullptr);
};

class ReceiveForm : public QWidget {
    Q_OBJECT
public:
    // Every page read of the locations and the suppliers: a list cut short says so under its
    // drop-down.
    ReceiveForm(Providers& providers, const AllPages<Place>& places,
                const AllPages<NamedEntry>& suppliers,
                const std::optional<std::string>& tillLocation, QWidget* parent = nullptr);

    bool holdsLines() const { return !m_lines.empty(); }
    const ScreenWrite* write() const { return m_write; }

private:
    void refresh();
    QCoro::Task<> record();

    std::vector<Place> m_places;
    std::vector<ScannedLine> m_lines;
    ScreenWrite* m_write;

    ChoiceBox* m_supplier;
    ChoiceBox* m_location;
    QLineEdit* m_reference;
    ScannedLinesEditor* m_editor;
    ErrorText* m_error;
    QPushButton* m_record;
};

} // namespace pos::app
