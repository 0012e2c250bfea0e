/*
 * Turns a path into a Unix-domain socket address and sorts connect errors into nobody-there and
 * undecided.
 */
#include "kit/widgets/dev/UnixSocketAddress.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>

namespace kit {

std::optional<sockaddr_un> unixSocketAddress(QStringView path)
{
    const QByteArray bytes = path.toUtf8();
    sockaddr_un address{};
    // A zero inside the path would cut it short. The `>=` leaves room for the ending zero, which
    // the zeroed struct supplies.
    if (bytes.isEmpty() || bytes.contains('\0') || static_cast<size_t>(bytes.size()) >= sizeof(address.sun_path))
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
    return address;
}

bool isNothingListening(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ECONNREFUSED;
}

} // namespace kit
