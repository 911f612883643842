// A step card around one account form, with a Back button under it.
#pragma once

#include "pos_app/ui/step_card.h"

#include <functional>

namespace pos::app {

class AccountStepPage : public StepCard {
    Q_OBJECT
public:
    static constexpr double width = 480;

    AccountStepPage(const QString& title, QWidget* child, std::function<void()> onBack,
                    QWidget* parent = nullptr);
};

} // namespace pos::app
