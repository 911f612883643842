// The keyboard drawn by the application for touch terminals: it follows the keyboard focus and
// types into the focused text field as a hardware keyboard would.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace pos::app {

class OnScreenKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit OnScreenKeyboard(QWidget* parent = nullptr);

    // The field the keys type into, or none (then the keyboard takes no space).
    QWidget* target() const { return m_target; }
    bool shift() const { return m_shift; }
    bool isNumberPad() const { return m_numberPad; }

    // What the keys do, also for tests.
    void type(const QString& text);
    void replaceSelection(const QString& text, bool deleteBefore = false);
    void enter();
    void hideForCurrentField();
    void toggleShift();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followFocus();
    void rebuild();
    void addRow(const QList<QWidget*>& keys, const QList<int>& flex);
    QWidget* characterKey(QChar character);
    QWidget* key(const QString& label, const QIcon& glyph, const QString& accessibleName,
                 std::function<void()> action, bool highlighted = false);

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_hiddenFor;
    bool m_shift = false;
    bool m_numberPad = false;
    QWidget* m_panel;
    QVBoxLayout* m_rows;
};

} // namespace pos::app
