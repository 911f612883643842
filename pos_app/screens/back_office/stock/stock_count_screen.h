// One stock count: its lines with what was in stock when each was added, and while it is being
// counted a field for each line's counted quantity and the steps that save, complete or cancel
// it.
#pragma once

#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/stock/count_sheet.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class ManagerLoaderBase;
class ScreenWrite;

class StockCountScreen : public QWidget {
    Q_OBJECT
public:
    StockCountScreen(Providers& providers, std::string countId, QWidget* parent = nullptr);

    // Whether a counted quantity was typed that the server has not been sent.
    bool holdsLines() const;

private:
    QWidget* sheetView(const CountSheet& sheet);
    QWidget* lineField(const StockCountLine& line);
    QWidget* actionRow();
    // The field of the variant takes the focus once it is shown, and keeps it for a few turns
    // of the event loop while a dialog that closed may still hand it elsewhere.
    void focusLater(const std::string& variantId, int turns = 10);
    // Scrolls the page to the variant's field and shows its text anew.
    void showField(const std::string& variantId);
    void focusScanField();

    // A typed quantity that does not read is told, its field focused, and nothing is sent.
    bool refusesUnreadable();
    // The write that PUTs every typed quantity, and `added` uncounted unless it is on the
    // count; none without a line to send.
    std::optional<Write> saveLines(std::optional<std::string> added = std::nullopt);
    // Saves the typed quantities first, then runs `then`.
    QCoro::Task<bool> savedThen(Write then);
    // A scanned code counts one more of its variant (a pack's code its pack's units): on its
    // line, or on a line added for it. The scan field keeps the focus for the next code.
    QCoro::Task<> scanned(QString code);
    QCoro::Task<> addItem();
    // A variant to put on the count, with its counted quantity (uncounted when empty).
    struct NewLine {
        std::string variantId;
        QString counted;
    };
    using Choose = std::function<QCoro::Task<std::optional<NewLine>>()>;
    // Adds the line `choose` answers, its field focused after the reload when `focus`. Nothing
    // chosen adds nothing; a variant on the count already is not sent again and is answered.
    QCoro::Task<std::optional<std::string>> addLine(Choose choose, bool focus);
    QCoro::Task<> saveForLater();
    QCoro::Task<> complete();
    QCoro::Task<> cancelCount();

    Providers& m_providers;
    std::string m_countId;
    CountedTexts m_texts;
    // The field to focus after the next load: the product just added.
    std::optional<std::string> m_focusAfterLoad;
    bool m_shownOnce = false;
    ManagerLoaderBase* m_loader;
    // Holds the sheet (its fields and its four steps) from a press until the step has ended.
    ScreenWrite* m_write;
    // What the server was last sent or showed, to tell typed quantities from it.
    std::vector<stock_api::CountedLine> m_sent;
};

} // namespace pos::app
