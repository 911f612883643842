// The signed-in staff member in the app bar: a round initial, and the name beside it on windows
// wide enough for it; before them, whose shift it is when the shift is someone else's.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace pos::app {

class ThemedText;

// The first user-perceived character of `name` in upper case, marks and all; "?" for no name.
QString staffInitial(const QString& name);

class StaffChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int avatarRadius = 14;
    static constexpr int maxNameWidth = 160;

    explicit StaffChip(const QString& name, QWidget* parent = nullptr);

    QString initial() const { return m_initial; }
    // Whether the name is shown beside the initial (from a window 600 wide).
    bool showsName() const;
    void setShowsName(bool shows);
    // The holder's name when the open shift is not the signed-in person's; none hides it. An
    // owner who signs in over a manager's shift sells on that shift, not on one of their own.
    void setShiftHolder(const std::optional<QString>& holder);
    std::optional<QString> shiftHolder() const { return m_holder; }

private:
    QString m_initial;
    std::optional<QString> m_holder;
    ThemedText* m_shift;
    ThemedText* m_name;
};

} // namespace pos::app
