// A cache of a value parsed from stored texts, reparsed only when the texts change; the
// pharmacy guard keeps its catalogue and denylist in one each.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pos::app {

// A value decoded from stored texts, kept with the texts it was decoded from. Asked with the
// texts as read now, it decodes again only when they differ from those, so what it gives is
// always what decoding them now would give: reading a large stored value costs a copy of its
// text, not a parse. A decoding that throws keeps nothing. Safe to use from any thread.
template <class T>
class DecodedTexts {
public:
    using Texts = std::vector<std::optional<std::string>>;

    template <class Decode>
    std::shared_ptr<const T> of(Texts texts, Decode decode)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_value || texts != m_texts) {
            m_value = std::make_shared<const T>(decode(texts));
            m_texts = std::move(texts);
        }
        return m_value;
    }

private:
    std::mutex m_mutex;
    Texts m_texts;
    std::shared_ptr<const T> m_value;
};

} // namespace pos::app
