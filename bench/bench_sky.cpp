#include "kit/widgets/sky/astronomy/LunarCalculator.h"
#include "kit/widgets/sky/astronomy/SolarCalculator.h"

#include <benchmark/benchmark.h>

#include <unicode/timezone.h>

#include <memory>
#include <vector>

// A sun widget with a world map computes a day for every city it marks, and a moon widget a
// year of rises and sets for its calendar. The places are a spread of latitudes and longitudes
// as wide as a world-city table's, polar ones included.

namespace {

struct Place {
    double latitude;
    double longitude;
};

std::vector<Place> spreadOfPlaces(int count)
{
    std::vector<Place> places;
    places.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        places.push_back({-70.0 + 148.0 * ((i * 37) % count) / count, -180.0 + 360.0 * i / count});
    return places;
}

// 2026-01-01 12:00 UTC.
constexpr double firstNoon = 1767268800.0;

void BM_SunDaysOfAYearForEveryCity(benchmark::State &state)
{
    const std::vector<Place> places = spreadOfPlaces(414);
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("Europe/Paris"));
    for (auto _ : state) {
        for (const Place &place : places) {
            for (int day = 0; day < 365; ++day) {
                const kit::Date moment = kit::Date::fromUnixSeconds(firstNoon + 86400.0 * day);
                benchmark::DoNotOptimize(kit::SolarCalculator::day(moment, place.latitude, place.longitude, *zone));
            }
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 414 * 365);
}
BENCHMARK(BM_SunDaysOfAYearForEveryCity)->Unit(benchmark::kMillisecond);

void BM_MoonrisesOfAYearAtOnePlace(benchmark::State &state)
{
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("Europe/Paris"));
    for (auto _ : state) {
        for (int day = 0; day < 365; ++day) {
            const kit::Date moment = kit::Date::fromUnixSeconds(firstNoon + 86400.0 * day);
            benchmark::DoNotOptimize(kit::LunarCalculator::day(moment, *zone, 48.8566, 2.3522));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 365);
}
BENCHMARK(BM_MoonrisesOfAYearAtOnePlace)->Unit(benchmark::kMillisecond);

} // namespace
