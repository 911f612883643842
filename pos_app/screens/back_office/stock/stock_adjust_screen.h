// A manual stock adjustment: at one location, for one reason, a signed quantity for each of
// one or more variants, with a note. Once it is recorded the screen stays, its lines and note
// emptied for the next adjustment at the same location for the same reason.
#pragma once

#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/providers.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace pos::app {

class ChoiceBox;
class RowList;
class ScreenWrite;

// Loads the locations, then shows the form.
class StockAdjustScreen : public QWidget {
    Q_OBJECT
public:
    explicit StockAdjustScreen(Providers& providers, QWidget* parent = nullptr);
};

class StockAdjustForm : public QWidget {
    Q_OBJECT
public:
    // Every page read of the locations: a list cut short says so under the drop-down.
    StockAdjustForm(Providers& providers, const AllPages<Place>& places, QWidget* parent = nullptr);

    // The adjustment: the lines with a quantity, each as typedQuantity sends it (either sign);
    // none when no location is chosen, no line has a quantity or one does not read.
    std::optional<stock_api::Adjustment> adjustment() const;
    // A line of the variant with an empty quantity, after the others.
    void addLine(const std::string& variantId, const QString& label);

    bool holdsLines() const { return !m_lines.empty(); }
    const ScreenWrite* write() const { return m_write; }

private:
    struct Line {
        int serial; // the line's own, however the lines before it come and go
        std::string variantId;
        QString label;
        QString quantity;
    };

    void drawLines();
    QWidget* lineField(int serial, const QString& key);
    Line* lineOf(int serial);
    // The place of the first line whose quantity is typed but does not read.
    std::optional<std::size_t> unreadableLine() const;
    void removeLine(int serial);
    QCoro::Task<> addProduct();
    QCoro::Task<> save();
    // After a save: the lines and the note emptied, so the same adjustment is not saved twice.
    void startOver();

    Providers& m_providers;
    std::vector<Line> m_lines;
    int m_serials = 0;
    ScreenWrite* m_write;

    ChoiceBox* m_location;
    ChoiceBox* m_reason;
    RowList* m_rows;
    QLineEdit* m_note;
    QPushButton* m_save;
};

} // namespace pos::app
