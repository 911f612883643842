// Mapping the server's words to the person's language.
#include "pos_app/screens/back_office/kit/server_word.h"

namespace pos::app {

QString shownServerWord(const QString& sent, std::initializer_list<KnownWord> known)
{
    for (const KnownWord& word : known)
        if (sent == QLatin1String(word.sent))
            return word.shown;
    return sent;
}

} // namespace pos::app
