// libFuzzer target for the nl80211 attribute reader: any run of attributes the kernel (or
// anything else on the socket) sends must be read within its bytes, without a crash.
#include "FuzzInput.h"

#include "platform/devices/Nl80211Attributes.h"

namespace nl = platform::Nl80211Attributes;

PELLMAR_FUZZ_TARGET(nl80211_attributes)
{
    const QByteArrayView run = fuzz::bytes(data, size);
    for (const auto &[type, payload] : nl::parse(run)) {
        fuzz::require(payload.data() >= run.data() && payload.data() + payload.size() <= run.data() + run.size());
        static_cast<void>(nl::u32(nl::parse(run), type));
    }
    static_cast<void>(nl::interface(run));
    static_cast<void>(nl::station(run));
    static_cast<void>(nl::noiseInUse(run));
    return 0;
}
