// The pieces the screens' rows and forms are made of: the till's label-and-amount rows (totals,
// the figures of the shift, the Z report and the settings hub), captions, rules, square and
// segment buttons, and texts for numbers and for values in their own direction.
#pragma once

#include "pos_app/theme/type_scale.h"
#include "pos_app/ui/themed_text.h"

#include <QWidget>

#include <cstdint>

class QFrame;
class QPushButton;

namespace pos::app {

// The label at the start, the amount as money text at the end, both in one style: large title
// for a grand total, medium body otherwise.
class TotalRow : public QWidget {
    Q_OBJECT
public:
    TotalRow(const QString& label, std::int64_t amount, bool bold, QWidget* parent = nullptr);

    QString labelText() const;
    QString amountText() const;
    void setAmount(std::int64_t amount);
    // A dash in place of the amount, for a total that cannot be worked out.
    void showNoAmount();

private:
    QString m_amountText;
    ThemedText* m_label;
    ThemedText* m_amount;
};

// The label takes `labelShare` parts of the width against 2 for the value, which sits at the end
// in the medium title style, in the error colour when emphasised.
class Figure : public QWidget {
    Q_OBJECT
public:
    Figure(const QString& label, const QString& value, bool emphasis = false, int labelShare = 1,
           QWidget* parent = nullptr);

    QString labelText() const;
    QString valueText() const;
    bool emphasised() const { return m_emphasis; }
    // The label in another style than the body text, as for a row that stands out.
    void setLabelRole(TextRole role);
    // The value is words (a name, an address), set in the page's direction rather than kept
    // left to right as a figure.
    void setWordsValue();

private:
    QString m_valueText;
    bool m_emphasis;
    ThemedText* m_label;
    ThemedText* m_value;
};

// `message` in the middle of a box that takes the height its column leaves: an empty list's
// message stands where the list would, so the parts above and below it keep their places.
QWidget* emptyListRoom(QWidget* message);
// `field` under its caption in the label style, as one widget.
QWidget* captioned(const QString& caption, QWidget* field);
// A 1-pixel rule across the layout, or down it when vertical.
QFrame* tillDivider(bool vertical = false);
// An outlined button of `side` by `side` that shows only its icon: the theme's padding and
// least sizes, made for labels, would otherwise give it another shape than its layout's room.
void makeSquare(QPushButton* button, int side);
// One segment of a row of exclusive choices; the caller groups them.
QPushButton* segmentButton(const QString& text, const QString& key);

// Figures and amounts are written left to right in every language, so a minus stays in front;
// the widget itself follows the page's direction, so it still sits at the row's end.
ThemedText* numberText(const QString& text, TextRole role);
// A value of its own, such as a name, a SKU or a place the server sent: its words read in the
// direction of its first letter, and the widget sits where the page puts it.
ThemedText* valueText(const QString& text, TextLook look, ColorRef color = {});

} // namespace pos::app
