#pragma once

#include "kit/widgets/sensors/SmcExchange.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>
#include <mutex>
#include <optional>

namespace kit {

// Reads values of a system management controller by their four-character keys. Only
// reading: nothing is ever written to the controller. Any thread may use a reader; every
// exchange and the key-information cache are under its one lock.
class SMCReader {
public:
    struct KeyInfo {
        int size = 0; // 1 to 32
        QString type; // four characters
        friend bool operator==(const KeyInfo &, const KeyInfo &) = default;
    };
    struct Value {
        QByteArray bytes;
        QString type;
        friend bool operator==(const Value &, const Value &) = default;
    };

    static constexpr std::uint8_t readKeyInfoCommand = 9;
    static constexpr std::uint8_t readBytesCommand = 5;

    // A reader over an open connection; nothing when there is none.
    static std::unique_ptr<SMCReader> open(std::unique_ptr<SmcExchange> exchange);
    ~SMCReader();

    std::optional<KeyInfo> keyInfo(QStringView key);
    std::optional<Value> read(QStringView key);
    std::optional<double> value(QStringView key);
    // Every later exchange fails; the cache is emptied.
    void close();

private:
    explicit SMCReader(std::unique_ptr<SmcExchange> exchange);
    std::optional<SmcBlock> call(std::uint8_t command, std::uint32_t code, SmcBlock input);
    std::optional<KeyInfo> infoLocked(std::uint32_t code);

    std::mutex m_lock;
    std::unique_ptr<SmcExchange> m_connection;
    // An entry without a key info records a key the controller does not have, so it is not
    // asked again for the reader's life.
    QHash<std::uint32_t, std::optional<KeyInfo>> m_infos;
};

} // namespace kit
