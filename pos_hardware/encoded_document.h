// The bytes of one printer job, checked once where they are made.
#pragma once

#include <QByteArray>

#include <span>

namespace pos::hw {

class EncodedDocument {
public:
    // Copies the values; ArgumentError (name "bytes") when there are none or one is not 0..255.
    explicit EncodedDocument(std::span<const int> values);
    // Takes the encoder's buffer as it is; ArgumentError (name "bytes") when it is empty.
    explicit EncodedDocument(QByteArray bytes);

    const QByteArray& bytes() const { return m_bytes; }

    friend bool operator==(const EncodedDocument&, const EncodedDocument&) = default;

private:
    QByteArray m_bytes;
};

} // namespace pos::hw
