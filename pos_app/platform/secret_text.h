// Text that must not outlive its use in memory: a key on its way from the secure store to the
// database connection.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pos::app {

// Holds one secret and overwrites it when wiped or destroyed. It cannot be copied, so the
// secret is never in more places than the code that moved it here knows of.
class SecretText {
public:
    SecretText() = default;
    // Takes the text's own buffer, which is wiped with it; `text` is left empty.
    explicit SecretText(std::string&& text);
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText();

    std::string_view view() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    // Overwrites the secret and leaves the text empty.
    void wipe();

private:
    std::string m_text;
};

// Overwrites the bytes in a way the compiler may not leave out.
void wipeBytes(void* bytes, std::size_t size);

} // namespace pos::app
