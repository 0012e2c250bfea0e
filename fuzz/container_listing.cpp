// libFuzzer target for the readers of the container engine's listings: the API's JSON array and
// the command-line tool's lines, without a crash or a hang.
#include "FuzzInput.h"

#include "kit/widgets/dev/ContainerListing.h"
#include "kit/widgets/dev/ContainerSocket.h"

PELLMAR_FUZZ_TARGET(container_listing)
{
    const QByteArrayView input = fuzz::bytes(data, size);
    static_cast<void>(kit::ContainerListing::containersOfArray(input));
    static_cast<void>(kit::ContainerSocket::containers(input));
    const QString text = QString::fromUtf8(input);
    static_cast<void>(kit::ContainerListing::containers(text));
    static_cast<void>(kit::ContainerListing::ports(text));
    static_cast<void>(kit::ContainerListing::label(u"com.docker.compose.project", text));
    return 0;
}
