// One transfer: its road, status, note and lines, and the step its status allows.
#pragma once

#include "pos_app/screens/back_office/kit/confirm_words.h"
#include "pos_app/state/providers.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class ErrorText;
class ManagerLoaderBase;
class ScreenWrite;
class ViewSlot;
struct Place;
struct TransferInfo;

class TransferDetailScreen : public QWidget {
    Q_OBJECT
public:
    TransferDetailScreen(Providers& providers, std::string id, QWidget* parent = nullptr);

private:
    enum class Step { send, receive, cancel };

    // A new loader under a new key: "transfer-load-<count>".
    ManagerLoaderBase* load();
    QWidget* content(const TransferInfo& transfer, const std::vector<Place>& places);
    // Asks first; a refusal is told in the transfer's error line with the transfer left as
    // loaded.
    QCoro::Task<> act(Step step, QString question, ConfirmWords words);
    // Into the error line, and into the next one when the transfer loads again.
    void tell(std::optional<QString> text);

    Providers& m_providers;
    std::string m_id;
    int m_loads = 0;
    ViewSlot* m_body;
    ScreenWrite* m_write;
    // The steps' buttons and error line of the transfer shown.
    QPointer<QWidget> m_buttons;
    QPointer<ErrorText> m_error;
    // What the last step told, kept for the transfer loaded again after an answer that was lost.
    std::optional<QString> m_told;
};

} // namespace pos::app
