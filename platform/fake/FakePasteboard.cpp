#include "platform/fake/FakePasteboard.h"

namespace platform {

std::optional<vavi::PasteboardSnapshot> FakePasteboard::snapshot()
{
    ++m_snapshotReads;
    if (!m_content || m_content->types.isEmpty())
        return std::nullopt;
    return m_content;
}

qint64 FakePasteboard::write(const vavi::VaviPayload &payload, const std::optional<QString> &sourceID)
{
    m_writes.append(Write{payload, sourceID});
    m_content = payload.written(sourceID);
    ++m_changeCount;
    announce();
    return m_changeCount;
}

void FakePasteboard::copy(std::optional<vavi::PasteboardSnapshot> content)
{
    m_content = std::move(content);
    ++m_changeCount;
    announce();
}

void FakePasteboard::announce()
{
    QMetaObject::invokeMethod(this, [this] { Q_EMIT changed(); }, Qt::QueuedConnection);
}

} // namespace platform
