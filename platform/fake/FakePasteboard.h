#pragma once

#include "core/capture/VaviPasteboard.h"

#include <QList>

namespace platform {

// A pasteboard whose content, change count and access a test sets. Other programs' copies are
// made with `copy`; the program's own writes are recorded and become the content, carrying the
// same types the system pasteboard would give them. `changed` arrives from the event loop, as
// from the real one.
class FakePasteboard final : public vavi::VaviPasteboard {
    Q_OBJECT

public:
    struct Write {
        vavi::VaviPayload payload;
        std::optional<QString> sourceID;
        friend bool operator==(const Write &, const Write &) = default;
    };

    using VaviPasteboard::VaviPasteboard;

    qint64 changeCount() const override
    {
        ++m_reads.changeCount;
        return m_changeCount;
    }
    QStringList types() const override
    {
        ++m_reads.types;
        return m_content ? m_content->types : QStringList();
    }
    vavi::VaviPasteboardAccess access() const override
    {
        ++m_reads.access;
        return m_access;
    }
    std::optional<vavi::PasteboardSnapshot> snapshot() override;
    qint64 write(const vavi::VaviPayload &payload, const std::optional<QString> &sourceID) override;

    // Another program's copy: the content becomes `content` (none empties the pasteboard) and the
    // change count moves by one.
    void copy(std::optional<vavi::PasteboardSnapshot> content);
    // The content as it would read, without a change: a copy the program did not notice yet.
    void setContent(std::optional<vavi::PasteboardSnapshot> content) { m_content = std::move(content); }
    void setChangeCount(qint64 count) { m_changeCount = count; }
    void setAccess(vavi::VaviPasteboardAccess access) { m_access = access; }

    // The snapshot an own write of the payload reads back as.
    static vavi::PasteboardSnapshot written(const vavi::VaviPayload &payload, const std::optional<QString> &sourceID)
    {
        return payload.written(sourceID);
    }

    const QList<Write> &writes() const { return m_writes; }
    // How often `snapshot` was called: the poll should read only the change count.
    int snapshotReads() const { return m_snapshotReads; }
    // How often each of the cheap reads was made.
    struct Reads {
        int changeCount = 0;
        int types = 0;
        int access = 0;
        friend bool operator==(const Reads &, const Reads &) = default;
    };
    Reads reads() const { return m_reads; }

private:
    void announce();

    std::optional<vavi::PasteboardSnapshot> m_content;
    qint64 m_changeCount = 0;
    vavi::VaviPasteboardAccess m_access = vavi::VaviPasteboardAccess::allowed;
    QList<Write> m_writes;
    int m_snapshotReads = 0;
    mutable Reads m_reads;
};

} // namespace platform
