// The signed-in staff member in the app bar: a round initial, and the name beside it on windows
// wide enough for it.
#pragma once

#include <QString>
#include <QWidget>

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

private:
    QString m_initial;
    ThemedText* m_name;
};

} // namespace pos::app
