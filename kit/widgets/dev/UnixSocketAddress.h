#pragma once

#include <QStringView>

#include <optional>

#include <sys/socket.h>
#include <sys/un.h>

namespace kit {

// The address of a Unix-domain socket at `path`; none when the path is empty or its bytes, with
// the zero that ends them, do not fit the address.
std::optional<sockaddr_un> unixSocketAddress(QStringView path);

// How a connect to a Unix-domain socket ended, by its errno: nothing listens (no file, not a
// folder on the way, refused), or something else that does not rule a listener out.
bool isNothingListening(int error);

} // namespace kit
