// A new transfer: the stock to move scanned, then saved as a draft or saved and sent at once.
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

// Loads the locations and the till's own one, then shows the form.
class NewTransferScreen : public QWidget {
    Q_OBJECT
public:
    explicit NewTransferScreen(Providers& providers, QWidget* parent = nullptr);
};

class NewTransferForm : public QWidget {
    Q_OBJECT
public:
    // Every page read of the locations: a list cut short says so under both drop-downs.
    NewTransferForm(Providers& providers, const AllPages<Place>& places,
                    const std::optional<std::string>& tillLocation, QWidget* parent = nullptr);

    bool holdsLines() const { return !m_lines.empty(); }
    const ScreenWrite* write() const { return m_write; }

private:
    void fromChosen();
    void refreshTo();
    // The buttons follow the lines; the choices, the note and the lines stay as they are once a
    // draft is saved.
    void refresh();
    // Where the form's write tells its failure: the error line.
    std::function<void(const QString&)> errorLine() const;
    QCoro::Task<> save(bool send);
    QCoro::Task<> sendDraft();
    void saved(const TransferInfo& transfer, bool sent);

    std::vector<Place> m_places;
    std::optional<std::string> m_fromId;
    std::optional<std::string> m_toId;
    std::vector<ScannedLine> m_lines;
    ScreenWrite* m_write;
    // Saved, but its sending was refused: saving again only sends it, so no second transfer is
    // made of the same lines.
    std::optional<TransferInfo> m_draft;

    ChoiceBox* m_from;
    ChoiceBox* m_to;
    QLineEdit* m_note;
    ScannedLinesEditor* m_editor;
    ErrorText* m_error;
    QPushButton* m_saveAndSend;
    QPushButton* m_saveDraft;
};

} // namespace pos::app
