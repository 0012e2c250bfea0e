#pragma once

#include "core/capture/VaviPinsSource.h"

#include <QHash>

namespace platform {

// Pins held in memory. A record becomes the copy set for its id with `setItem`; a record
// without one makes no copy. `change` stands for another process changing the pins. Pinning
// keeps the copy as a text record; pictures are set by hand.
class FakePinsSource final : public vavi::VaviPinsSource {
public:
    QSet<QUuid> pinnedIDs() const override;
    QList<kit::PinRecord> pins() const override { return m_records; }
    std::optional<vavi::VaviItem> item(const kit::PinRecord &record) const override;
    void setOnChange(std::function<void()> onChange) override { m_onChange = std::move(onChange); }
    std::optional<QByteArray> pinImageData(const QUuid &id) const override;
    bool pin(const vavi::VaviItem &item, const std::optional<QByteArray> &imageData) override;
    void unpin(const QUuid &id) override;
    void removeAll() override;

    void setRecords(QList<kit::PinRecord> records) { m_records = std::move(records); }
    void setItem(const QUuid &id, vavi::VaviItem item) { m_items.insert(id, std::move(item)); }
    void setImage(const QUuid &id, QByteArray bytes) { m_images.insert(id, std::move(bytes)); }
    void change()
    {
        if (m_onChange)
            m_onChange();
    }
    bool hasOnChange() const { return static_cast<bool>(m_onChange); }

private:
    QList<kit::PinRecord> m_records;
    QHash<QUuid, vavi::VaviItem> m_items;
    QHash<QUuid, QByteArray> m_images;
    std::function<void()> m_onChange;
};

} // namespace platform
