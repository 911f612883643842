// A labelled text field that takes at most a number of characters and counts them under it.
#pragma once

#include <QWidget>

class QLineEdit;

namespace pos::app {

class ThemedText;

class CountedField : public QWidget {
    Q_OBJECT
public:
    // The field carries `key` as its object name, the whole "<key>-field", its counter
    // "<key>-counter".
    CountedField(const QString& label, int limit, const char* key, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QString counterText() const;

private:
    QLineEdit* m_field;
    ThemedText* m_counter;
};

} // namespace pos::app
