// One journal entry of the list: a row that opens and closes its lines, and, for a manager of
// the books, the way to reverse an entry that is neither reversed nor a reversal.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QWidget>

#include <functional>

namespace pos::app {

class AppLocalizations;

// Told the entry to reverse and the button that asked.
using ReverseEntry = std::function<void(const JournalEntry&, QWidget* trigger)>;

class JournalEntryView : public QWidget {
    Q_OBJECT
public:
    // The view is "journal-<number>-entry", its row "journal-<number>", the lines
    // "journal-<number>-lines" (closed at first, their rows made when first opened), the
    // button "journal-reverse-<number>" (only with `onReverse`).
    JournalEntryView(const AppLocalizations& l, const JournalEntry& entry, ReverseEntry onReverse,
                     QWidget* parent = nullptr);

    bool isOpen() const;
    void setOpen(bool open);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The row on top and, when open, the lines under it, at the entry's width. The entry places
    // them itself: a box layout of its own, one for each of thousands of entries, measured every
    // row again through it at each width the list asked.
    void placeParts();

    QWidget* m_header;
    QWidget* m_lines;
    std::function<void()> m_makeLines; // until the entry is first opened
};

} // namespace pos::app
