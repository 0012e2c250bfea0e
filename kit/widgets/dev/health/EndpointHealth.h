#pragma once

#include "kit/foundation/EnumNames.h"
#include "kit/widgets/dev/health/EndpointCheckResult.h"

#include <QList>

#include <optional>

namespace kit {

// What is known of one watched address: its last real answer, since when the current run of up
// (or of not-up) answers lasts, whether the machine was offline at the last check, and the
// latencies of the last checks (none for a check that was not up).
struct EndpointHealth {
    static constexpr qsizetype sampleLimit = 20;

    // The last result that was not an offline failure.
    std::optional<EndpointCheckResult> verdict;
    std::optional<Date> since;
    bool offline = false;
    QList<std::optional<double>> latencies;

    // Folds one result in. A gap of more than `window` seconds since the last verdict breaks
    // the run; an offline result keeps the verdict and its run.
    void record(const EndpointCheckResult &result, double window);

    friend bool operator==(const EndpointHealth &, const EndpointHealth &) = default;
};

enum class EndpointVerdict { checking, up, down, unknown };

template <>
struct EnumNames<EndpointVerdict> {
    static constexpr std::array<std::string_view, 4> names{"checking", "up", "down", "unknown"};
    static constexpr std::array<std::string_view, 4> titles{"Checking", "Up", "Down", "Not known"};
};

EndpointVerdict verdictOf(const std::optional<EndpointHealth> &health);
QString label(EndpointVerdict verdict);

} // namespace kit
