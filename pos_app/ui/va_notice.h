// A notice in a tone's colours: an icon, an optional title, the message and an optional action.
#pragma once

#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/va_tone.h"

#include <QIcon>

#include <optional>

namespace pos::app {

class VaNotice : public RoundedBox {
    Q_OBJECT
public:
    struct Params {
        QString message;
        std::optional<QString> title;
        VaTone tone = VaTone::info;
        QIcon icon;
        QWidget* action = nullptr;
    };
    explicit VaNotice(const Params& params, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void colourAction();

    VaTone m_tone;
    QWidget* m_action;
};

} // namespace pos::app
