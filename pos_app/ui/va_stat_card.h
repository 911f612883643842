// A figure card: a label with an icon, the value, and an optional line with the change against a
// previous period and a caption.
#pragma once

#include <QFrame>
#include <QIcon>

#include <optional>

namespace pos::app {

class TonePill;

class VaStatCard : public QFrame {
    Q_OBJECT
public:
    struct Params {
        QString label;
        QString value;
        std::optional<QString> caption;
        std::optional<double> change; // relative: 0.25 is 25 %
        QIcon icon;
        bool higherIsBetter = true;
    };
    explicit VaStatCard(const Params& params, QWidget* parent = nullptr);

    // The change pill, or null when no change is given.
    TonePill* changePill() const { return m_changePill; }

private:
    TonePill* m_changePill = nullptr;
};

} // namespace pos::app
