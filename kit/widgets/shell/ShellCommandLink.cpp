/*
 * Makes the secret that command links carry, writes it with a command's id into query items, and
 * resolves such items back to a saved command. A key from `makeKey` goes into `query` for an
 * outgoing link and must be given again to `command` as the expected key when a link comes in. The
 * functions share no state, so key and commands arrive with each call.
 */
#include "kit/widgets/shell/ShellCommandLink.h"

#include "kit/foundation/UuidText.h"

#include <array>

#include <cerrno>
#include <sys/random.h>

namespace kit::ShellCommandLink {

namespace {

constexpr std::size_t keyBytes = 32;

bool isKeyCharacter(QChar c)
{
    // Compared by ASCII range, since QChar's own letter and digit tests would also accept other
    // scripts.
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
}

} // namespace

std::optional<QString> makeKey()
{
    std::array<char, keyBytes> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // May deliver fewer bytes than asked or be interrupted by a signal, so each pass goes on
        // from `filled`.
        const ssize_t count = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return std::nullopt;
        filled += static_cast<std::size_t>(count);
    }
    // 32 bytes encode to 44 characters, the last one "=" padding; without it 43 remain, so
    // `keyBytes` and `keyLength` must change together.
    const QByteArray encoded = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    bytes.fill(0);
    return QString::fromLatin1(encoded);
}

bool isValidKey(QStringView text)
{
    if (text.size() < keyLength)
        return false;
    for (const QChar c : text) {
        if (!isKeyCharacter(c))
            return false;
    }
    return true;
}

QMap<QString, QString> query(const QUuid &id, const QString &key)
{
    return {{QString(idItem), uuidText(id)}, {QString(keyItem), key}};
}

bool keysMatch(QStringView a, QStringView b)
{
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    const qsizetype longer = std::max(left.size(), right.size());
    // Unequal lengths are noted here because the loop pads the shorter text with zeros, which
    // would equal real NUL characters.
    unsigned difference = left.size() == right.size() ? 0U : 1U;
    // Every position is looked at, whatever came before: no early end.
    for (qsizetype i = 0; i < longer; ++i) {
        const auto l = static_cast<unsigned char>(i < left.size() ? left[i] : 0);
        const auto r = static_cast<unsigned char>(i < right.size() ? right[i] : 0);
        difference |= static_cast<unsigned>(l ^ r);
    }
    return difference == 0;
}

std::optional<ShellCommand> command(const QMap<QString, QString> &items, QStringView expectedKey,
                                    const QList<ShellCommand> &commands)
{
    // Without this check an empty expected key would match a link whose key item is empty.
    if (!isValidKey(expectedKey) || items.isEmpty())
        return std::nullopt;
    const auto key = items.constFind(QString(keyItem));
    if (key == items.cend() || !keysMatch(*key, expectedKey))
        return std::nullopt;
    const auto id = items.constFind(QString(idItem));
    if (id == items.cend())
        return std::nullopt;
    const std::optional<QUuid> uuid = uuidFromText(*id);
    if (!uuid)
        return std::nullopt;
    for (const ShellCommand &saved : commands) {
        if (saved.id == *uuid)
            return saved;
    }
    return std::nullopt;
}

} // namespace kit::ShellCommandLink
