#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringEncoder>
#include <QStringView>

#include <vector>

namespace kit::json {

// Writes compact JSON straight into UTF-8 bytes, without building a document first. Large
// texts are converted and escaped in one pass each.
class StreamWriter {
public:
    explicit StreamWriter(qsizetype expectedSize = 0);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next member of the current object.
    void key(QStringView name);
    // A plain ASCII key, written as it is.
    void key(QLatin1StringView name);

    void string(QStringView text);
    // Bytes as Base64 text (standard alphabet, padded).
    void base64(const QByteArray &bytes);
    // JSON has no spelling for NaN or infinity: such a value is written as null and marks the
    // document as failed, so that no one stores a document its reader would reject.
    void number(double value);
    void integer(qint64 value);
    void boolean(bool value);
    void null();

    // Whether a value could not be written as it is (see `number`).
    bool failed() const { return m_failed; }
    QByteArray take() { return std::move(m_out); }

private:
    void beforeValue();
    void appendUtf8(QStringView text);

    QByteArray m_out;
    std::vector<bool> m_firstInLevel;
    bool m_afterKey = false;
    bool m_failed = false;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

} // namespace kit::json
