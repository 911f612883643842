// The error line under a form or in a dialog: the text in the error colour, or nothing at all.
#pragma once

#include <QWidget>

#include <optional>

namespace pos::app {

class ThemedText;

class ErrorText : public QWidget {
    Q_OBJECT
public:
    explicit ErrorText(const std::optional<QString>& text = std::nullopt,
                       QWidget* parent = nullptr);

    // No text hides the widget, so it takes no space, not even its layout's spacing.
    void setText(const std::optional<QString>& text);
    std::optional<QString> text() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyVisibility();

    ThemedText* m_text;
    bool m_hasText = false;
};

} // namespace pos::app
