// The bar across the top of the full-screen window in touch mode: the window buttons that the
// hidden title bar would otherwise offer.
#pragma once

#include <QWidget>

#include <functional>

namespace pos::app {

class FullScreenWindowBar : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> minimize;
        std::function<void()> exitFullScreen;
        std::function<void()> close;
    };

    static constexpr int height = 44;

    explicit FullScreenWindowBar(Actions actions, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
};

} // namespace pos::app
