#pragma once

#include "kit/foundation/PackedBytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QStringView>

#include <functional>
#include <vector>

namespace kit::json {

// Writes compact JSON straight into UTF-8 bytes, without building a document first. Large
// texts are converted and escaped in one pass each.
//
// Given a sink, the writer hands its bytes over in chunks: whenever a value is about to begin and
// the buffer holds `chunkSize` bytes or more, the sink gets the buffer (and may change its bytes in
// place), then the buffer is emptied and reused. So a document of any size passes through one
// buffer of about a chunk, and a caller that keeps the buffer between documents never touches
// fresh memory. After a sink failed, the rest of the document is dropped unseen.
class StreamWriter {
public:
    using Sink = std::function<bool(QByteArray &chunk)>;

    explicit StreamWriter(qsizetype expectedSize = 0);
    StreamWriter(QByteArray buffer, qsizetype chunkSize, Sink sink);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next member of the current object.
    void key(QStringView name);
    // A plain ASCII key, written as it is.
    void key(QLatin1StringView name);

    void string(QStringView text);
    // Text that is valid UTF-8 already, escaped as JSON needs and otherwise copied.
    void utf8String(QByteArrayView text);
    // Bytes as Base64 text (standard alphabet, padded).
    void base64(const QByteArray &bytes);
    // Bytes left where they lay in the document they were read from, copied from there as the
    // Base64 text they are, neither decoded nor encoded again. When that text can no longer be
    // read, this is `missingValue`.
    void leftBytes(const PackedBytes &bytes);
    // A value that could not be had: null is written in its place and the document is marked as
    // failed, so that nobody stores it without the value.
    void missingValue();
    // JSON has no spelling for NaN or infinity: such a value is written as null and marks the
    // document as failed, so that no one stores a document its reader would reject.
    void number(double value);
    void integer(qint64 value);
    void boolean(bool value);
    void null();

    // Where a value of `leftBytes` went: its text begins at `at` in the whole document written.
    struct LeftBytesPlace {
        PackedBytes bytes;
        qsizetype at = 0;
    };
    // Has the writer note in `places` where each value of `leftBytes` goes from now on, so that a
    // caller who keeps the document readable can have those values read from it.
    void notePlacesOfLeftBytes(std::vector<LeftBytesPlace> *places) { m_leftBytesPlaces = places; }

    // Whether a value could not be written as it is (see `number`).
    bool failed() const { return m_failed; }
    // Hands what is left to the sink; false when the sink failed at any time.
    bool finish();
    // The whole document, or with a sink the buffer itself, emptied, to be given to the next writer.
    QByteArray take() { return std::move(m_out); }

private:
    void drain();
    void beforeValue();
    // Makes the output `bytes` longer and gives where they begin, for the caller to fill.
    char *roomFor(qsizetype bytes);

    QByteArray m_out;
    std::vector<bool> m_firstInLevel;
    bool m_afterKey = false;
    bool m_failed = false;
    Sink m_sink;
    qsizetype m_chunkSize = 0;
    // What the sink was given so far: where the buffer begins in the whole document.
    qsizetype m_drained = 0;
    std::vector<LeftBytesPlace> *m_leftBytesPlaces = nullptr;
    bool m_sinkFailed = false;
};

} // namespace kit::json
