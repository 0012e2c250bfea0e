#pragma once

#include "kit/json/MemberArrayScanner.h"

#include <QByteArrayView>
#include <QLatin1StringView>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace kit::json {

// Runs a MemberArrayScanner on a thread of its own over a document that the caller is still
// producing front to back (decrypting it in place, say): the caller tells how much of it is
// final, the scan follows close behind, and its answer is there as soon as the document is done.
// Ended early, it stops the scan and waits for it.
class MemberArrayScanThread {
public:
    explicit MemberArrayScanThread(QLatin1StringView member);
    MemberArrayScanThread(const MemberArrayScanThread &) = delete;
    MemberArrayScanThread &operator=(const MemberArrayScanThread &) = delete;
    ~MemberArrayScanThread() = default;

    // The document's first bytes, which are final: read from now on, never written. Every call
    // passes the same start and at least as many bytes as the one before.
    void readable(QByteArrayView done);
    // The whole document: waits for the scan and gives its answer.
    std::optional<MemberArray> finish(QByteArrayView document);

private:
    void run(const std::stop_token &stop);

    MemberArrayScanner m_scanner;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::string_view m_readable;
    bool m_complete = false;
    // Last, so that it stops and is joined before anything it reads goes.
    std::jthread m_thread;
};

} // namespace kit::json
