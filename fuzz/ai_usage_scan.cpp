// libFuzzer target for the AI usage byte scanner and its timestamp reader: any bytes must be
// walked to their end with the cursor only moving forward and never leaving them, and every
// string a walk meets must read as a timestamp or as nothing, without a crash or a hang.
#include "FuzzInput.h"

#include "kit/widgets/aiusage/files/AIUsageJSONScanner.h"
#include "kit/widgets/aiusage/files/AIUsageValue.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using fuzz::require;

void readTimestamp(const kit::AIUsageJSONScanner &scanner, kit::AIUsageJSONScanner::Range range)
{
    require(range.start >= 0 && range.start <= range.end && range.end <= scanner.count());
    const std::optional<double> seconds = kit::AIUsageValue::timestamp(scanner.bytes() + range.start, range.size());
    require(!seconds || std::isfinite(*seconds));
}

// The counters' calling pattern, opening every container it meets, to a bounded depth.
void walk(kit::AIUsageJSONScanner &scanner, int depth)
{
    const auto inside = [&scanner] { require(scanner.position() >= 0 && scanner.position() <= scanner.count()); };
    scanner.skipWhitespace();
    if (scanner.atEnd() || depth > 64) {
        scanner.skipValue();
        return;
    }
    const char first = scanner.bytes()[scanner.position()];
    if (first == '{' && scanner.beginObject()) {
        while (const auto key = scanner.readKey()) {
            readTimestamp(scanner, *key);
            walk(scanner, depth + 1);
            inside();
            if (!scanner.nextElement())
                break;
        }
    } else if (first == '[' && scanner.beginArray()) {
        do {
            walk(scanner, depth + 1);
            inside();
        } while (scanner.nextElement());
    } else if (const auto value = scanner.readStringValue()) {
        readTimestamp(scanner, *value);
    }
    inside();
}

} // namespace

PELLMAR_FUZZ_TARGET(ai_usage_scan)
{
    kit::AIUsageJSONScanner scanner(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    while (!scanner.atEnd()) {
        const qint64 before = scanner.position();
        walk(scanner, 0);
        // A walk that stopped on a stray byte goes on after it, as the counters' loops do.
        if (scanner.position() == before)
            scanner.nextElement();
        require(scanner.position() > before);
    }
    kit::AIUsageJSONScanner whole(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    readTimestamp(whole, {0, whole.count()});
    return 0;
}
