// The scan-and-count part of the stock forms: each code scanned becomes one line of what the
// server says it is, counted up by every further scan and changed by hand.
#pragma once

#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/providers.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace pos::app {

class ErrorText;
class ScanField;
class ThemedText;

// Edits the form's `lines` in place (appends, removes, changes a count, never reorders) and
// calls `onChanged` after every change. Keeps the codes the server found, so a known code never
// waits for it again while the form is open.
class ScannedLinesEditor : public QWidget {
    Q_OBJECT
public:
    ScannedLinesEditor(Providers& providers, std::vector<ScannedLine>& lines,
                       std::function<void()> onChanged, QWidget* parent = nullptr);

    ScanField* scanField() const { return m_scanField; }
    void focusScanField();

    // While the form's write runs the editor takes no scan and no edit, so nothing is added
    // that the write does not carry; a lookup that answers meanwhile adds its line afterwards.
    void setFrozen(bool frozen);
    bool frozen() const { return m_frozen; }

    // Draws the lines again after the form changed them itself (emptied after a delivery).
    void linesReplaced();

    // The scan step, for a typed, hardware or camera code.
    void scanned(const QString& code);

protected:
    // Disabled, also with the form around it (a write holds the form), the editor is frozen.
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> lookUp(QString code);
    void found(const QString& code, const std::optional<BarcodeHit>& hit,
               const std::exception_ptr& failure, int scans);
    // Counts up the line of the hit's code, or appends one.
    void add(const BarcodeHit& hit, const core::Decimal& count);
    void countUp(const QString& code, const core::Decimal& by);
    void countDown(const QString& code);
    QCoro::Task<> editQuantity(QString code);
    ScannedLine* lineOf(const QString& code);
    void changed();
    void setError(std::optional<QString> error, std::optional<QString> unmatched = std::nullopt);
    void redraw();
    QWidget* row(const ScannedLine& line);

    Providers& m_providers;
    std::vector<ScannedLine>& m_lines;
    std::function<void()> m_onChanged;
    // The hits by the code as scanned; the server may answer another spelling of the code.
    std::map<QString, BarcodeHit> m_cache;
    // Codes whose lookup runs, with how many times each was scanned meanwhile.
    std::map<QString, int> m_waiting;
    std::vector<std::function<void()>> m_whenThawed;
    std::optional<QString> m_unmatched;
    bool m_frozen = false;

    ScanField* m_scanField;
    ErrorText* m_error;
    QPushButton* m_addProduct;
    ThemedText* m_hint;
    QVBoxLayout* m_rowsColumn;
    QWidget* m_rows = nullptr;
};

} // namespace pos::app
