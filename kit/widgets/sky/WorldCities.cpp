/*
 * Holds a fixed set of cities with coordinates and time zones, and serves it as a sorted list, by
 * id, or by text search. Constant rows, grouped by region, become WorldCity values that are joined
 * and then sorted by name; the id index and the search index are both built from the sorted list.
 * Each stage is a function-local static that requests the one before it, so callers need no set-up
 * order, but an earlier stage must not call a later one. City texts and queries pass through the
 * same folding before they are compared.
 */
#include "kit/widgets/sky/WorldCities.h"

#include "kit/foundation/IcuText.h"
#include "kit/foundation/StandardOrder.h"

#include <QHash>
#include <QLocale>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <span>
#include <vector>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// One city as written in the tables below. It holds only pointers to literals and numbers, which
// lets the tables be constexpr and need no work at start-up; citiesOf makes the QString values
// later. Rows are filled by position, so a change in the order of these fields must be made in
// every row as well.
struct Row {
    // Read as UTF-8 by citiesOf. A name need not be unique: "Victoria" stands once under Canada
    // and once under Seychelles.
    const char *name;
    // Searched along with the name, so "japan" finds Tokyo and Naha. It also tells cities of the
    // same name apart when the query has the form "name, country".
    const char *country;
    // Degrees, positive to the north and negative to the south: London is 51.507 and Sydney is
    // -33.869.
    double latitude;
    // Degrees, positive to the east and negative to the west: Tokyo is 139.650 and New York is
    // -74.006.
    double longitude;
    // A time zone database identifier. Several cities may share one, as Mumbai and Chennai do, and
    // one country may use several, as Australia does, so the zone cannot be derived from the
    // country.
    const char *zone;
};

// From the British Isles to European Russia, then Türkiye, ending with Nicosia.
constexpr Row europe[] = {
    {"London", "United Kingdom", 51.507, -0.128, "Europe/London"},
    {"Manchester", "United Kingdom", 53.481, -2.243, "Europe/London"},
    {"Birmingham", "United Kingdom", 52.486, -1.890, "Europe/London"},
    {"Edinburgh", "United Kingdom", 55.953, -3.188, "Europe/London"},
    {"Bristol", "United Kingdom", 51.455, -2.588, "Europe/London"},
    {"Liverpool", "United Kingdom", 53.408, -2.992, "Europe/London"},
    {"Glasgow", "United Kingdom", 55.864, -4.252, "Europe/London"},
    {"Belfast", "United Kingdom", 54.597, -5.930, "Europe/London"},
    {"Cardiff", "United Kingdom", 51.481, -3.179, "Europe/London"},
    {"Dublin", "Ireland", 53.350, -6.260, "Europe/Dublin"},
    {"Cork", "Ireland", 51.898, -8.475, "Europe/Dublin"},
    {"Paris", "France", 48.857, 2.352, "Europe/Paris"},
    {"Lyon", "France", 45.764, 4.836, "Europe/Paris"},
    {"Marseille", "France", 43.296, 5.370, "Europe/Paris"},
    {"Nice", "France", 43.710, 7.262, "Europe/Paris"},
    {"Bordeaux", "France", 44.838, -0.579, "Europe/Paris"},
    {"Toulouse", "France", 43.605, 1.444, "Europe/Paris"},
    {"Brussels", "Belgium", 50.850, 4.352, "Europe/Brussels"},
    {"Antwerp", "Belgium", 51.219, 4.402, "Europe/Brussels"},
    {"Amsterdam", "Netherlands", 52.370, 4.895, "Europe/Amsterdam"},
    {"Rotterdam", "Netherlands", 51.924, 4.478, "Europe/Amsterdam"},
    {"Luxembourg", "Luxembourg", 49.612, 6.130, "Europe/Luxembourg"},
    {"Berlin", "Germany", 52.520, 13.405, "Europe/Berlin"},
    {"Hamburg", "Germany", 53.551, 9.994, "Europe/Berlin"},
    {"Munich", "Germany", 48.135, 11.582, "Europe/Berlin"},
    {"Frankfurt", "Germany", 50.110, 8.682, "Europe/Berlin"},
    {"Cologne", "Germany", 50.938, 6.960, "Europe/Berlin"},
    {"Stuttgart", "Germany", 48.776, 9.183, "Europe/Berlin"},
    {"Düsseldorf", "Germany", 51.228, 6.773, "Europe/Berlin"},
    {"Leipzig", "Germany", 51.340, 12.375, "Europe/Berlin"},
    {"Dresden", "Germany", 51.050, 13.738, "Europe/Berlin"},
    {"Zurich", "Switzerland", 47.377, 8.542, "Europe/Zurich"},
    {"Geneva", "Switzerland", 46.204, 6.143, "Europe/Zurich"},
    {"Bern", "Switzerland", 46.948, 7.447, "Europe/Zurich"},
    {"Basel", "Switzerland", 47.560, 7.589, "Europe/Zurich"},
    {"Vienna", "Austria", 48.208, 16.374, "Europe/Vienna"},
    {"Salzburg", "Austria", 47.809, 13.055, "Europe/Vienna"},
    {"Innsbruck", "Austria", 47.269, 11.404, "Europe/Vienna"},
    {"Prague", "Czechia", 50.076, 14.438, "Europe/Prague"},
    {"Brno", "Czechia", 49.195, 16.607, "Europe/Prague"},
    {"Bratislava", "Slovakia", 48.149, 17.107, "Europe/Bratislava"},
    {"Budapest", "Hungary", 47.498, 19.040, "Europe/Budapest"},
    {"Warsaw", "Poland", 52.230, 21.012, "Europe/Warsaw"},
    {"Kraków", "Poland", 50.065, 19.945, "Europe/Warsaw"},
    {"Gdańsk", "Poland", 54.352, 18.647, "Europe/Warsaw"},
    {"Wrocław", "Poland", 51.108, 17.039, "Europe/Warsaw"},
    {"Copenhagen", "Denmark", 55.676, 12.568, "Europe/Copenhagen"},
    {"Aarhus", "Denmark", 56.163, 10.204, "Europe/Copenhagen"},
    {"Oslo", "Norway", 59.914, 10.752, "Europe/Oslo"},
    {"Bergen", "Norway", 60.391, 5.322, "Europe/Oslo"},
    {"Tromsø", "Norway", 69.649, 18.956, "Europe/Oslo"},
    {"Longyearbyen", "Norway", 78.223, 15.627, "Arctic/Longyearbyen"},
    {"Stockholm", "Sweden", 59.329, 18.069, "Europe/Stockholm"},
    {"Gothenburg", "Sweden", 57.709, 11.975, "Europe/Stockholm"},
    {"Malmö", "Sweden", 55.605, 13.004, "Europe/Stockholm"},
    {"Uppsala", "Sweden", 59.859, 17.639, "Europe/Stockholm"},
    {"Helsinki", "Finland", 60.170, 24.938, "Europe/Helsinki"},
    {"Rovaniemi", "Finland", 66.503, 25.729, "Europe/Helsinki"},
    {"Reykjavík", "Iceland", 64.147, -21.943, "Atlantic/Reykjavik"},
    {"Tallinn", "Estonia", 59.437, 24.754, "Europe/Tallinn"},
    {"Riga", "Latvia", 56.950, 24.105, "Europe/Riga"},
    {"Vilnius", "Lithuania", 54.687, 25.280, "Europe/Vilnius"},
    {"Madrid", "Spain", 40.417, -3.704, "Europe/Madrid"},
    {"Barcelona", "Spain", 41.385, 2.173, "Europe/Madrid"},
    {"Valencia", "Spain", 39.470, -0.376, "Europe/Madrid"},
    {"Seville", "Spain", 37.389, -5.984, "Europe/Madrid"},
    {"Málaga", "Spain", 36.721, -4.421, "Europe/Madrid"},
    {"Bilbao", "Spain", 43.263, -2.935, "Europe/Madrid"},
    {"Palma", "Spain", 39.570, 2.650, "Europe/Madrid"},
    {"Las Palmas de Gran Canaria", "Spain", 28.124, -15.436, "Atlantic/Canary"},
    {"Lisbon", "Portugal", 38.722, -9.139, "Europe/Lisbon"},
    {"Porto", "Portugal", 41.158, -8.629, "Europe/Lisbon"},
    {"Funchal", "Portugal", 32.650, -16.908, "Atlantic/Madeira"},
    {"Ponta Delgada", "Portugal", 37.741, -25.668, "Atlantic/Azores"},
    {"Rome", "Italy", 41.903, 12.496, "Europe/Rome"},
    {"Milan", "Italy", 45.464, 9.190, "Europe/Rome"},
    {"Naples", "Italy", 40.852, 14.268, "Europe/Rome"},
    {"Turin", "Italy", 45.070, 7.687, "Europe/Rome"},
    {"Florence", "Italy", 43.770, 11.256, "Europe/Rome"},
    {"Venice", "Italy", 45.441, 12.316, "Europe/Rome"},
    {"Bologna", "Italy", 44.495, 11.343, "Europe/Rome"},
    {"Palermo", "Italy", 38.116, 13.361, "Europe/Rome"},
    {"Valletta", "Malta", 35.899, 14.514, "Europe/Malta"},
    {"Monaco", "Monaco", 43.738, 7.424, "Europe/Monaco"},
    {"Ljubljana", "Slovenia", 46.057, 14.506, "Europe/Ljubljana"},
    {"Zagreb", "Croatia", 45.815, 15.982, "Europe/Zagreb"},
    {"Split", "Croatia", 43.508, 16.440, "Europe/Zagreb"},
    {"Dubrovnik", "Croatia", 42.650, 18.094, "Europe/Zagreb"},
    {"Belgrade", "Serbia", 44.787, 20.457, "Europe/Belgrade"},
    {"Sarajevo", "Bosnia and Herzegovina", 43.856, 18.413, "Europe/Sarajevo"},
    {"Podgorica", "Montenegro", 42.441, 19.263, "Europe/Podgorica"},
    {"Skopje", "North Macedonia", 41.998, 21.425, "Europe/Skopje"},
    {"Tirana", "Albania", 41.328, 19.819, "Europe/Tirane"},
    {"Athens", "Greece", 37.984, 23.728, "Europe/Athens"},
    {"Thessaloniki", "Greece", 40.640, 22.944, "Europe/Athens"},
    {"Sofia", "Bulgaria", 42.698, 23.322, "Europe/Sofia"},
    {"Bucharest", "Romania", 44.427, 26.103, "Europe/Bucharest"},
    {"Cluj-Napoca", "Romania", 46.771, 23.624, "Europe/Bucharest"},
    {"Chișinău", "Moldova", 47.011, 28.864, "Europe/Chisinau"},
    {"Kyiv", "Ukraine", 50.450, 30.524, "Europe/Kyiv"},
    {"Lviv", "Ukraine", 49.840, 24.030, "Europe/Kyiv"},
    {"Odesa", "Ukraine", 46.482, 30.723, "Europe/Kyiv"},
    {"Minsk", "Belarus", 53.900, 27.559, "Europe/Minsk"},
    {"Moscow", "Russia", 55.756, 37.617, "Europe/Moscow"},
    {"Saint Petersburg", "Russia", 59.939, 30.316, "Europe/Moscow"},
    {"Murmansk", "Russia", 68.970, 33.075, "Europe/Moscow"},
    {"Kazan", "Russia", 55.796, 49.106, "Europe/Moscow"},
    {"Istanbul", "Türkiye", 41.008, 28.978, "Europe/Istanbul"},
    {"Ankara", "Türkiye", 39.934, 32.860, "Europe/Istanbul"},
    {"İzmir", "Türkiye", 38.424, 27.143, "Europe/Istanbul"},
    {"Antalya", "Türkiye", 36.897, 30.713, "Europe/Istanbul"},
    {"Nicosia", "Cyprus", 35.186, 33.383, "Asia/Nicosia"},
};

// The Caucasus, Russia east of the Urals, the Middle East, Iran, Central, South, East and
// South-East Asia.
constexpr Row asia[] = {
    {"Tbilisi", "Georgia", 41.716, 44.783, "Asia/Tbilisi"},
    {"Yerevan", "Armenia", 40.179, 44.499, "Asia/Yerevan"},
    {"Baku", "Azerbaijan", 40.409, 49.867, "Asia/Baku"},
    {"Yekaterinburg", "Russia", 56.838, 60.597, "Asia/Yekaterinburg"},
    {"Novosibirsk", "Russia", 55.030, 82.920, "Asia/Novosibirsk"},
    {"Irkutsk", "Russia", 52.287, 104.281, "Asia/Irkutsk"},
    {"Vladivostok", "Russia", 43.116, 131.886, "Asia/Vladivostok"},
    {"Tel Aviv", "Israel", 32.085, 34.782, "Asia/Jerusalem"},
    {"Amman", "Jordan", 31.954, 35.911, "Asia/Amman"},
    {"Beirut", "Lebanon", 33.894, 35.502, "Asia/Beirut"},
    {"Baghdad", "Iraq", 33.315, 44.366, "Asia/Baghdad"},
    {"Kuwait City", "Kuwait", 29.376, 47.977, "Asia/Kuwait"},
    {"Riyadh", "Saudi Arabia", 24.713, 46.675, "Asia/Riyadh"},
    {"Jeddah", "Saudi Arabia", 21.543, 39.173, "Asia/Riyadh"},
    {"Mecca", "Saudi Arabia", 21.423, 39.826, "Asia/Riyadh"},
    {"Medina", "Saudi Arabia", 24.470, 39.611, "Asia/Riyadh"},
    {"Doha", "Qatar", 25.285, 51.531, "Asia/Qatar"},
    {"Manama", "Bahrain", 26.229, 50.586, "Asia/Bahrain"},
    {"Dubai", "United Arab Emirates", 25.205, 55.271, "Asia/Dubai"},
    {"Abu Dhabi", "United Arab Emirates", 24.454, 54.377, "Asia/Dubai"},
    {"Muscat", "Oman", 23.588, 58.383, "Asia/Muscat"},
    {"Tehran", "Iran", 35.689, 51.389, "Asia/Tehran"},
    {"Isfahan", "Iran", 32.654, 51.668, "Asia/Tehran"},
    {"Kabul", "Afghanistan", 34.555, 69.207, "Asia/Kabul"},
    {"Tashkent", "Uzbekistan", 41.299, 69.240, "Asia/Tashkent"},
    {"Samarkand", "Uzbekistan", 39.654, 66.960, "Asia/Samarkand"},
    {"Almaty", "Kazakhstan", 43.222, 76.851, "Asia/Almaty"},
    {"Astana", "Kazakhstan", 51.160, 71.470, "Asia/Almaty"},
    {"Bishkek", "Kyrgyzstan", 42.875, 74.570, "Asia/Bishkek"},
    {"Karachi", "Pakistan", 24.861, 67.001, "Asia/Karachi"},
    {"Lahore", "Pakistan", 31.520, 74.359, "Asia/Karachi"},
    {"Islamabad", "Pakistan", 33.684, 73.048, "Asia/Karachi"},
    {"New Delhi", "India", 28.614, 77.209, "Asia/Kolkata"},
    {"Mumbai", "India", 19.076, 72.878, "Asia/Kolkata"},
    {"Bengaluru", "India", 12.972, 77.595, "Asia/Kolkata"},
    {"Chennai", "India", 13.083, 80.271, "Asia/Kolkata"},
    {"Kolkata", "India", 22.573, 88.364, "Asia/Kolkata"},
    {"Hyderabad", "India", 17.385, 78.487, "Asia/Kolkata"},
    {"Pune", "India", 18.520, 73.857, "Asia/Kolkata"},
    {"Ahmedabad", "India", 23.023, 72.571, "Asia/Kolkata"},
    {"Jaipur", "India", 26.912, 75.787, "Asia/Kolkata"},
    {"Lucknow", "India", 26.847, 80.947, "Asia/Kolkata"},
    {"Kochi", "India", 9.931, 76.267, "Asia/Kolkata"},
    {"Varanasi", "India", 25.318, 82.974, "Asia/Kolkata"},
    {"Panaji", "India", 15.491, 73.828, "Asia/Kolkata"},
    {"Mysuru", "India", 12.296, 76.639, "Asia/Kolkata"},
    {"Thiruvananthapuram", "India", 8.524, 76.937, "Asia/Kolkata"},
    {"Kathmandu", "Nepal", 27.717, 85.324, "Asia/Kathmandu"},
    {"Thimphu", "Bhutan", 27.472, 89.639, "Asia/Thimphu"},
    {"Dhaka", "Bangladesh", 23.811, 90.413, "Asia/Dhaka"},
    {"Chattogram", "Bangladesh", 22.357, 91.783, "Asia/Dhaka"},
    {"Colombo", "Sri Lanka", 6.927, 79.861, "Asia/Colombo"},
    {"Malé", "Maldives", 4.175, 73.509, "Indian/Maldives"},
    {"Beijing", "China", 39.904, 116.407, "Asia/Shanghai"},
    {"Shanghai", "China", 31.230, 121.474, "Asia/Shanghai"},
    {"Guangzhou", "China", 23.129, 113.264, "Asia/Shanghai"},
    {"Shenzhen", "China", 22.543, 114.058, "Asia/Shanghai"},
    {"Chengdu", "China", 30.573, 104.066, "Asia/Shanghai"},
    {"Chongqing", "China", 29.563, 106.551, "Asia/Shanghai"},
    {"Xi’an", "China", 34.341, 108.940, "Asia/Shanghai"},
    {"Hangzhou", "China", 30.274, 120.155, "Asia/Shanghai"},
    {"Wuhan", "China", 30.593, 114.305, "Asia/Shanghai"},
    {"Nanjing", "China", 32.060, 118.797, "Asia/Shanghai"},
    {"Kunming", "China", 24.880, 102.833, "Asia/Shanghai"},
    {"Harbin", "China", 45.803, 126.535, "Asia/Shanghai"},
    {"Hong Kong", "Hong Kong", 22.320, 114.169, "Asia/Hong_Kong"},
    {"Macau", "Macau", 22.199, 113.544, "Asia/Macau"},
    {"Taipei", "Taiwan", 25.033, 121.565, "Asia/Taipei"},
    {"Kaohsiung", "Taiwan", 22.627, 120.301, "Asia/Taipei"},
    {"Ulaanbaatar", "Mongolia", 47.886, 106.906, "Asia/Ulaanbaatar"},
    {"Seoul", "South Korea", 37.567, 126.978, "Asia/Seoul"},
    {"Busan", "South Korea", 35.180, 129.075, "Asia/Seoul"},
    {"Tokyo", "Japan", 35.676, 139.650, "Asia/Tokyo"},
    {"Yokohama", "Japan", 35.444, 139.638, "Asia/Tokyo"},
    {"Osaka", "Japan", 34.694, 135.502, "Asia/Tokyo"},
    {"Kyoto", "Japan", 35.012, 135.768, "Asia/Tokyo"},
    {"Nagoya", "Japan", 35.181, 136.906, "Asia/Tokyo"},
    {"Sapporo", "Japan", 43.062, 141.354, "Asia/Tokyo"},
    {"Fukuoka", "Japan", 33.590, 130.402, "Asia/Tokyo"},
    {"Hiroshima", "Japan", 34.385, 132.455, "Asia/Tokyo"},
    {"Naha", "Japan", 26.212, 127.681, "Asia/Tokyo"},
    {"Manila", "Philippines", 14.600, 120.984, "Asia/Manila"},
    {"Cebu", "Philippines", 10.316, 123.885, "Asia/Manila"},
    {"Hanoi", "Vietnam", 21.029, 105.854, "Asia/Ho_Chi_Minh"},
    {"Ho Chi Minh City", "Vietnam", 10.823, 106.630, "Asia/Ho_Chi_Minh"},
    {"Da Nang", "Vietnam", 16.054, 108.202, "Asia/Ho_Chi_Minh"},
    {"Bangkok", "Thailand", 13.756, 100.502, "Asia/Bangkok"},
    {"Chiang Mai", "Thailand", 18.788, 98.985, "Asia/Bangkok"},
    {"Phuket", "Thailand", 7.880, 98.392, "Asia/Bangkok"},
    {"Phnom Penh", "Cambodia", 11.556, 104.928, "Asia/Phnom_Penh"},
    {"Siem Reap", "Cambodia", 13.364, 103.860, "Asia/Phnom_Penh"},
    {"Vientiane", "Laos", 17.975, 102.633, "Asia/Vientiane"},
    {"Yangon", "Myanmar", 16.866, 96.195, "Asia/Yangon"},
    {"Kuala Lumpur", "Malaysia", 3.139, 101.687, "Asia/Kuala_Lumpur"},
    {"George Town", "Malaysia", 5.414, 100.329, "Asia/Kuala_Lumpur"},
    {"Kota Kinabalu", "Malaysia", 5.980, 116.073, "Asia/Kuching"},
    {"Singapore", "Singapore", 1.352, 103.820, "Asia/Singapore"},
    {"Jakarta", "Indonesia", -6.208, 106.846, "Asia/Jakarta"},
    {"Surabaya", "Indonesia", -7.258, 112.752, "Asia/Jakarta"},
    {"Bandung", "Indonesia", -6.917, 107.619, "Asia/Jakarta"},
    {"Denpasar", "Indonesia", -8.670, 115.212, "Asia/Makassar"},
    {"Bandar Seri Begawan", "Brunei", 4.903, 114.940, "Asia/Brunei"},
    {"Dili", "Timor-Leste", -8.556, 125.560, "Asia/Dili"},
};

// Australia, New Zealand, the South Pacific, then Guam and Honolulu.
constexpr Row oceania[] = {
    {"Sydney", "Australia", -33.869, 151.209, "Australia/Sydney"},
    {"Melbourne", "Australia", -37.814, 144.963, "Australia/Melbourne"},
    {"Brisbane", "Australia", -27.470, 153.026, "Australia/Brisbane"},
    {"Perth", "Australia", -31.950, 115.860, "Australia/Perth"},
    {"Adelaide", "Australia", -34.929, 138.601, "Australia/Adelaide"},
    {"Canberra", "Australia", -35.281, 149.130, "Australia/Sydney"},
    {"Hobart", "Australia", -42.882, 147.327, "Australia/Hobart"},
    {"Darwin", "Australia", -12.463, 130.842, "Australia/Darwin"},
    {"Cairns", "Australia", -16.920, 145.771, "Australia/Brisbane"},
    {"Gold Coast", "Australia", -28.017, 153.400, "Australia/Brisbane"},
    {"Alice Springs", "Australia", -23.698, 133.881, "Australia/Darwin"},
    {"Auckland", "New Zealand", -36.849, 174.763, "Pacific/Auckland"},
    {"Wellington", "New Zealand", -41.287, 174.776, "Pacific/Auckland"},
    {"Christchurch", "New Zealand", -43.532, 172.637, "Pacific/Auckland"},
    {"Queenstown", "New Zealand", -45.031, 168.663, "Pacific/Auckland"},
    {"Suva", "Fiji", -18.142, 178.442, "Pacific/Fiji"},
    {"Nouméa", "New Caledonia", -22.276, 166.458, "Pacific/Noumea"},
    {"Port Moresby", "Papua New Guinea", -9.443, 147.180, "Pacific/Port_Moresby"},
    {"Apia", "Samoa", -13.834, -171.766, "Pacific/Apia"},
    {"Papeete", "French Polynesia", -17.535, -149.570, "Pacific/Tahiti"},
    {"Hagåtña", "Guam", 13.475, 144.749, "Pacific/Guam"},
    {"Honolulu", "United States", 21.307, -157.858, "Pacific/Honolulu"},
};

// The United States, Canada, Nuuk, Bermuda, Mexico, Central America, the Caribbean and South
// America.
constexpr Row americas[] = {
    {"New York", "United States", 40.713, -74.006, "America/New_York"},
    {"Los Angeles", "United States", 34.052, -118.244, "America/Los_Angeles"},
    {"Chicago", "United States", 41.878, -87.630, "America/Chicago"},
    {"Houston", "United States", 29.760, -95.370, "America/Chicago"},
    {"Phoenix", "United States", 33.448, -112.074, "America/Phoenix"},
    {"Philadelphia", "United States", 39.953, -75.165, "America/New_York"},
    {"San Antonio", "United States", 29.424, -98.494, "America/Chicago"},
    {"San Diego", "United States", 32.716, -117.161, "America/Los_Angeles"},
    {"Dallas", "United States", 32.777, -96.797, "America/Chicago"},
    {"Austin", "United States", 30.267, -97.743, "America/Chicago"},
    {"San Jose", "United States", 37.339, -121.886, "America/Los_Angeles"},
    {"San Francisco", "United States", 37.775, -122.419, "America/Los_Angeles"},
    {"Seattle", "United States", 47.606, -122.332, "America/Los_Angeles"},
    {"Portland", "United States", 45.515, -122.678, "America/Los_Angeles"},
    {"Las Vegas", "United States", 36.170, -115.140, "America/Los_Angeles"},
    {"Sacramento", "United States", 38.582, -121.494, "America/Los_Angeles"},
    {"Denver", "United States", 39.739, -104.990, "America/Denver"},
    {"Salt Lake City", "United States", 40.761, -111.891, "America/Denver"},
    {"Albuquerque", "United States", 35.084, -106.650, "America/Denver"},
    {"Boise", "United States", 43.615, -116.202, "America/Boise"},
    {"Boston", "United States", 42.360, -71.059, "America/New_York"},
    {"Washington", "United States", 38.907, -77.037, "America/New_York"},
    {"Baltimore", "United States", 39.290, -76.612, "America/New_York"},
    {"Atlanta", "United States", 33.749, -84.388, "America/New_York"},
    {"Miami", "United States", 25.762, -80.192, "America/New_York"},
    {"Orlando", "United States", 28.538, -81.379, "America/New_York"},
    {"Tampa", "United States", 27.951, -82.457, "America/New_York"},
    {"Charlotte", "United States", 35.227, -80.843, "America/New_York"},
    {"Raleigh", "United States", 35.780, -78.639, "America/New_York"},
    {"Pittsburgh", "United States", 40.441, -79.996, "America/New_York"},
    {"Cleveland", "United States", 41.499, -81.694, "America/New_York"},
    {"Columbus", "United States", 39.961, -82.999, "America/New_York"},
    {"Charleston", "United States", 32.777, -79.931, "America/New_York"},
    {"Detroit", "United States", 42.331, -83.046, "America/Detroit"},
    {"Indianapolis", "United States", 39.768, -86.158, "America/Indiana/Indianapolis"},
    {"Minneapolis", "United States", 44.978, -93.265, "America/Chicago"},
    {"St. Louis", "United States", 38.627, -90.199, "America/Chicago"},
    {"New Orleans", "United States", 29.951, -90.072, "America/Chicago"},
    {"Kansas City", "United States", 39.100, -94.579, "America/Chicago"},
    {"Nashville", "United States", 36.163, -86.781, "America/Chicago"},
    {"Anchorage", "United States", 61.218, -149.900, "America/Anchorage"},
    {"Fairbanks", "United States", 64.838, -147.716, "America/Anchorage"},
    {"Juneau", "United States", 58.302, -134.420, "America/Juneau"},
    {"Toronto", "Canada", 43.653, -79.383, "America/Toronto"},
    {"Montreal", "Canada", 45.502, -73.567, "America/Toronto"},
    {"Ottawa", "Canada", 45.422, -75.697, "America/Toronto"},
    {"Quebec City", "Canada", 46.814, -71.208, "America/Toronto"},
    {"Vancouver", "Canada", 49.283, -123.121, "America/Vancouver"},
    {"Victoria", "Canada", 48.428, -123.366, "America/Vancouver"},
    {"Calgary", "Canada", 51.045, -114.072, "America/Edmonton"},
    {"Edmonton", "Canada", 53.546, -113.494, "America/Edmonton"},
    {"Yellowknife", "Canada", 62.454, -114.372, "America/Edmonton"},
    {"Winnipeg", "Canada", 49.895, -97.138, "America/Winnipeg"},
    {"Regina", "Canada", 50.445, -104.619, "America/Regina"},
    {"Halifax", "Canada", 44.649, -63.575, "America/Halifax"},
    {"St. John’s", "Canada", 47.561, -52.713, "America/St_Johns"},
    {"Whitehorse", "Canada", 60.721, -135.057, "America/Whitehorse"},
    {"Iqaluit", "Canada", 63.747, -68.517, "America/Iqaluit"},
    {"Nuuk", "Greenland", 64.181, -51.694, "America/Nuuk"},
    {"Hamilton", "Bermuda", 32.294, -64.782, "Atlantic/Bermuda"},
    {"Mexico City", "Mexico", 19.433, -99.133, "America/Mexico_City"},
    {"Guadalajara", "Mexico", 20.660, -103.350, "America/Mexico_City"},
    {"Monterrey", "Mexico", 25.686, -100.316, "America/Monterrey"},
    {"Oaxaca", "Mexico", 17.073, -96.726, "America/Mexico_City"},
    {"Mérida", "Mexico", 20.967, -89.624, "America/Merida"},
    {"Cancún", "Mexico", 21.161, -86.851, "America/Cancun"},
    {"Tijuana", "Mexico", 32.515, -117.038, "America/Tijuana"},
    {"Guatemala City", "Guatemala", 14.634, -90.507, "America/Guatemala"},
    {"Belize City", "Belize", 17.504, -88.196, "America/Belize"},
    {"San Salvador", "El Salvador", 13.693, -89.218, "America/El_Salvador"},
    {"Tegucigalpa", "Honduras", 14.072, -87.192, "America/Tegucigalpa"},
    {"Managua", "Nicaragua", 12.114, -86.236, "America/Managua"},
    {"San José", "Costa Rica", 9.928, -84.091, "America/Costa_Rica"},
    {"Panama City", "Panama", 8.983, -79.517, "America/Panama"},
    {"Havana", "Cuba", 23.113, -82.366, "America/Havana"},
    {"Kingston", "Jamaica", 17.997, -76.794, "America/Jamaica"},
    {"Nassau", "Bahamas", 25.048, -77.355, "America/Nassau"},
    {"Santo Domingo", "Dominican Republic", 18.486, -69.931, "America/Santo_Domingo"},
    {"Port-au-Prince", "Haiti", 18.594, -72.307, "America/Port-au-Prince"},
    {"San Juan", "Puerto Rico", 18.466, -66.106, "America/Puerto_Rico"},
    {"Bridgetown", "Barbados", 13.098, -59.618, "America/Barbados"},
    {"Port of Spain", "Trinidad and Tobago", 10.660, -61.509, "America/Port_of_Spain"},
    {"São Paulo", "Brazil", -23.551, -46.633, "America/Sao_Paulo"},
    {"Rio de Janeiro", "Brazil", -22.907, -43.173, "America/Sao_Paulo"},
    {"Brasília", "Brazil", -15.794, -47.882, "America/Sao_Paulo"},
    {"Belo Horizonte", "Brazil", -19.917, -43.935, "America/Sao_Paulo"},
    {"Curitiba", "Brazil", -25.429, -49.267, "America/Sao_Paulo"},
    {"Florianópolis", "Brazil", -27.595, -48.548, "America/Sao_Paulo"},
    {"Porto Alegre", "Brazil", -30.035, -51.218, "America/Sao_Paulo"},
    {"Salvador", "Brazil", -12.978, -38.502, "America/Bahia"},
    {"Recife", "Brazil", -8.048, -34.877, "America/Recife"},
    {"Fortaleza", "Brazil", -3.732, -38.527, "America/Fortaleza"},
    {"Belém", "Brazil", -1.456, -48.490, "America/Belem"},
    {"Manaus", "Brazil", -3.119, -60.022, "America/Manaus"},
    {"Buenos Aires", "Argentina", -34.604, -58.382, "America/Argentina/Buenos_Aires"},
    {"Córdoba", "Argentina", -31.420, -64.189, "America/Argentina/Cordoba"},
    {"Mendoza", "Argentina", -32.890, -68.845, "America/Argentina/Mendoza"},
    {"Mar del Plata", "Argentina", -38.005, -57.543, "America/Argentina/Buenos_Aires"},
    {"Ushuaia", "Argentina", -54.802, -68.303, "America/Argentina/Ushuaia"},
    {"Santiago", "Chile", -33.449, -70.669, "America/Santiago"},
    {"Valparaíso", "Chile", -33.047, -71.613, "America/Santiago"},
    {"Punta Arenas", "Chile", -53.163, -70.917, "America/Punta_Arenas"},
    {"Lima", "Peru", -12.046, -77.043, "America/Lima"},
    {"Cusco", "Peru", -13.532, -71.967, "America/Lima"},
    {"Bogotá", "Colombia", 4.711, -74.072, "America/Bogota"},
    {"Medellín", "Colombia", 6.244, -75.581, "America/Bogota"},
    {"Cali", "Colombia", 3.452, -76.532, "America/Bogota"},
    {"Cartagena", "Colombia", 10.391, -75.480, "America/Bogota"},
    {"Quito", "Ecuador", -0.181, -78.468, "America/Guayaquil"},
    {"Guayaquil", "Ecuador", -2.171, -79.922, "America/Guayaquil"},
    {"Puerto Ayora", "Ecuador", -0.743, -90.313, "Pacific/Galapagos"},
    {"Caracas", "Venezuela", 10.481, -66.904, "America/Caracas"},
    {"La Paz", "Bolivia", -16.490, -68.119, "America/La_Paz"},
    {"Santa Cruz de la Sierra", "Bolivia", -17.814, -63.156, "America/La_Paz"},
    {"Asunción", "Paraguay", -25.264, -57.576, "America/Asuncion"},
    {"Montevideo", "Uruguay", -34.901, -56.165, "America/Montevideo"},
    {"Georgetown", "Guyana", 6.801, -58.155, "America/Guyana"},
    {"Paramaribo", "Suriname", 5.852, -55.204, "America/Paramaribo"},
    {"Cayenne", "French Guiana", 4.922, -52.313, "America/Cayenne"},
};

// From Egypt round the continent, ending with the islands of the Indian Ocean and Cape Verde.
constexpr Row africa[] = {
    {"Cairo", "Egypt", 30.044, 31.236, "Africa/Cairo"},
    {"Alexandria", "Egypt", 31.200, 29.919, "Africa/Cairo"},
    {"Luxor", "Egypt", 25.687, 32.640, "Africa/Cairo"},
    {"Casablanca", "Morocco", 33.573, -7.590, "Africa/Casablanca"},
    {"Rabat", "Morocco", 34.020, -6.841, "Africa/Casablanca"},
    {"Marrakesh", "Morocco", 31.629, -7.981, "Africa/Casablanca"},
    {"Fez", "Morocco", 34.033, -5.000, "Africa/Casablanca"},
    {"Tangier", "Morocco", 35.760, -5.834, "Africa/Casablanca"},
    {"Algiers", "Algeria", 36.754, 3.059, "Africa/Algiers"},
    {"Tunis", "Tunisia", 36.806, 10.182, "Africa/Tunis"},
    {"Tripoli", "Libya", 32.887, 13.191, "Africa/Tripoli"},
    {"Khartoum", "Sudan", 15.501, 32.560, "Africa/Khartoum"},
    {"Addis Ababa", "Ethiopia", 9.005, 38.763, "Africa/Addis_Ababa"},
    {"Asmara", "Eritrea", 15.323, 38.925, "Africa/Asmara"},
    {"Djibouti", "Djibouti", 11.588, 43.145, "Africa/Djibouti"},
    {"Mogadishu", "Somalia", 2.047, 45.318, "Africa/Mogadishu"},
    {"Nairobi", "Kenya", -1.292, 36.822, "Africa/Nairobi"},
    {"Mombasa", "Kenya", -4.043, 39.668, "Africa/Nairobi"},
    {"Kampala", "Uganda", 0.348, 32.583, "Africa/Kampala"},
    {"Kigali", "Rwanda", -1.944, 30.062, "Africa/Kigali"},
    {"Dar es Salaam", "Tanzania", -6.792, 39.208, "Africa/Dar_es_Salaam"},
    {"Zanzibar", "Tanzania", -6.165, 39.199, "Africa/Dar_es_Salaam"},
    {"Arusha", "Tanzania", -3.387, 36.683, "Africa/Dar_es_Salaam"},
    {"Lagos", "Nigeria", 6.524, 3.379, "Africa/Lagos"},
    {"Abuja", "Nigeria", 9.077, 7.399, "Africa/Lagos"},
    {"Accra", "Ghana", 5.604, -0.187, "Africa/Accra"},
    {"Dakar", "Senegal", 14.717, -17.467, "Africa/Dakar"},
    {"Abidjan", "Côte d’Ivoire", 5.360, -4.008, "Africa/Abidjan"},
    {"Bamako", "Mali", 12.639, -8.003, "Africa/Bamako"},
    {"Ouagadougou", "Burkina Faso", 12.371, -1.520, "Africa/Ouagadougou"},
    {"Niamey", "Niger", 13.512, 2.113, "Africa/Niamey"},
    {"Conakry", "Guinea", 9.641, -13.578, "Africa/Conakry"},
    {"Freetown", "Sierra Leone", 8.466, -13.232, "Africa/Freetown"},
    {"Monrovia", "Liberia", 6.301, -10.797, "Africa/Monrovia"},
    {"Lomé", "Togo", 6.131, 1.223, "Africa/Lome"},
    {"Cotonou", "Benin", 6.366, 2.418, "Africa/Porto-Novo"},
    {"Douala", "Cameroon", 4.051, 9.768, "Africa/Douala"},
    {"Yaoundé", "Cameroon", 3.848, 11.502, "Africa/Douala"},
    {"Libreville", "Gabon", 0.416, 9.467, "Africa/Libreville"},
    {"Kinshasa", "DR Congo", -4.442, 15.266, "Africa/Kinshasa"},
    {"Brazzaville", "Congo", -4.263, 15.242, "Africa/Brazzaville"},
    {"Luanda", "Angola", -8.839, 13.289, "Africa/Luanda"},
    {"Lusaka", "Zambia", -15.387, 28.322, "Africa/Lusaka"},
    {"Harare", "Zimbabwe", -17.825, 31.034, "Africa/Harare"},
    {"Lilongwe", "Malawi", -13.963, 33.775, "Africa/Blantyre"},
    {"Maputo", "Mozambique", -25.966, 32.573, "Africa/Maputo"},
    {"Gaborone", "Botswana", -24.628, 25.923, "Africa/Gaborone"},
    {"Windhoek", "Namibia", -22.560, 17.066, "Africa/Windhoek"},
    {"Johannesburg", "South Africa", -26.204, 28.047, "Africa/Johannesburg"},
    {"Cape Town", "South Africa", -33.925, 18.424, "Africa/Johannesburg"},
    {"Pretoria", "South Africa", -25.748, 28.229, "Africa/Johannesburg"},
    {"Durban", "South Africa", -29.858, 31.022, "Africa/Johannesburg"},
    {"Gqeberha", "South Africa", -33.961, 25.602, "Africa/Johannesburg"},
    {"Antananarivo", "Madagascar", -18.879, 47.508, "Indian/Antananarivo"},
    {"Port Louis", "Mauritius", -20.161, 57.501, "Indian/Mauritius"},
    {"Saint-Denis", "Réunion", -20.882, 55.450, "Indian/Reunion"},
    {"Victoria", "Seychelles", -4.620, 55.455, "Indian/Mahe"},
    {"Praia", "Cape Verde", 14.933, -23.513, "Atlantic/Cape_Verde"},
};

// Pins the size of each table, 414 rows in all. Adding or removing a row stops the build until the
// count here is changed too, so a row lost or doubled by accident while editing does not pass
// unnoticed.
static_assert(std::size(europe) == 112 && std::size(asia) == 103 && std::size(oceania) == 22 &&
              std::size(americas) == 119 && std::size(africa) == 58);

// Turns constant rows into values that own their texts, in the same order as the rows. The braces
// fill WorldCity by position, so name, country, latitude, longitude and zone have to stay in the
// order that type expects; the two neighbouring doubles could be swapped without a compile error.
QList<WorldCity> citiesOf(std::span<const Row> rows)
{
    QList<WorldCity> cities;
    // The final size is known, so the list allocates once instead of growing while it is filled.
    cities.reserve(qsizetype(rows.size()));
    for (const Row &row : rows)
        cities.append(WorldCity{QString::fromUtf8(row.name), QString::fromUtf8(row.country), row.latitude,
                                row.longitude, QString::fromUtf8(row.zone)});
    return cities;
}

// Each block is made once, on first need, like everything built from it.
const QList<WorldCity> &block(int index)
{
    // One static array holds all five lists, so the first call converts every region, whichever
    // index it asks for. Initialisation of a local static runs once even when several threads
    // arrive together. The order of the entries here fixes the order of the regions in the joined
    // table.
    static const QList<WorldCity> blocks[] = {citiesOf(europe), citiesOf(asia), citiesOf(oceania),
                                              citiesOf(americas), citiesOf(africa)};
    // The index is not checked and must be 0 to 4. The reference stays valid for the rest of the
    // program, as the array is never changed.
    return blocks[index];
}

const QList<WorldCity> &table()
{
    // Joins the regions into one list, still in the order of the rows. That order shows through
    // later: the sort in all() is stable, so cities whose names compare equal stay in the order
    // they have here.
    static const QList<WorldCity> joined = [] {
        QList<WorldCity> cities;
        // The bound must equal the number of entries in the array inside block(). A sixth region
        // would be left out if only the array grew, and a larger bound here would read past its
        // end.
        for (int index = 0; index < 5; ++index)
            cities.append(block(index));
        return cities;
    }();
    return joined;
}

// Maps a city's id to a copy of the city, for lookups that do not walk the whole list. It is built
// on the first lookup and never changed afterwards, so later calls only read it.
const QHash<QString, WorldCity> &idIndex()
{
    static const QHash<QString, WorldCity> index = [] {
        QHash<QString, WorldCity> cities;
        // The first city with a given id wins, and a later one with the same id is not entered. A
        // plain insert would replace the earlier value instead. "First" means first in the sorted
        // order of all(), not in the order of the tables.
        for (const WorldCity &city : WorldCities::all())
            if (const QString id = city.id(); !cities.contains(id))
                cities.insert(id, city);
        return cities;
    }();
    return index;
}

// The texts of one city in folded form, computed once so that a search folds only the query and
// then compares strings. The entries follow the order of all(), which is how search results come
// out sorted without a sort of their own.
struct SearchEntry {
    // Points into the list held by all(), and does not own the city. This works because that list
    // is a constant static whose elements neither move nor change once it is built.
    const WorldCity *city;
    QString name;
    QString country;
    // Folded name, a comma with a space, then the folded country, such as "paris, france". It lets
    // a query name both parts.
    QString nameAndCountry;
};

// Built on the first search that has text to look for; an empty query never reaches it. Every city
// of all() gets exactly one entry, in the same order.
const std::vector<SearchEntry> &searchIndex()
{
    static const std::vector<SearchEntry> index = [] {
        std::vector<SearchEntry> entries;
        // Taken by constant reference, so the addresses stored in the entries are those of the
        // shared list's own elements and not of a temporary copy.
        const QList<WorldCity> &cities = WorldCities::all();
        entries.reserve(std::size_t(cities.size()));
        for (const WorldCity &city : cities)
        {
            // Must be the same folding that search applies to the query. With "São Paulo" stored
            // as "sao paulo", a query of "Sao", "são" or "SAO" is compared as "sao" and matches.
            QString name = WorldCities::fold(city.name);
            QString country = WorldCities::fold(city.country);
            // Joined before the two parts are moved into the entry on the next line. After that
            // move their contents can no longer be relied on, so the two steps cannot change
            // places.
            QString both = name + u", "_s + country;
            entries.push_back(SearchEntry{&city, std::move(name), std::move(country), std::move(both)});
        }
        return entries;
    }();
    return index;
}

} // namespace

// Gives all cities ordered by name. The order is settled on the first call, with the default
// QLocale of that moment, and a later change of the default locale does not sort the list again.
// The id and search indexes are built from this list, so they keep the same order for the life of
// the program. The returned reference stays valid, and repeated calls cost next to nothing.
const QList<WorldCity> &WorldCities::all()
{
    static const QList<WorldCity> sorted = [] {
        // A copy of the joined table. Qt shares the data until the sort first writes to it, and at
        // that point this copy detaches, so table() keeps its own order.
        QList<WorldCity> cities = table();
        // Made once outside the comparison, because the sort calls the lambda many times and the
        // locale is the same for each call.
        const StandardOrder order(icuLocale(QLocale()));
        // A stable sort keeps cities with equal names in table order, so the result does not
        // depend on how the sort moves elements. The two cities named "Victoria" show this: the
        // Canadian one comes first because the Americas are joined before Africa. The country
        // plays no part in the comparison.
        std::stable_sort(cities.begin(), cities.end(), [&](const WorldCity &a, const WorldCity &b) {
            return order.compare(a.name, b.name) < 0;
        });
        return cities;
    }();
    return sorted;
}

// Looks a city up by its exact id. The id is neither trimmed nor folded, so a different case or an
// added space finds nothing. An unknown or empty result is reported as no value and not as a
// default city.
std::optional<WorldCity> WorldCities::city(QStringView id)
{
    const QHash<QString, WorldCity> &index = idIndex();
    // The hash is keyed by QString, so the view is copied into one for the lookup. constFind reads
    // without inserting, unlike the subscript operator on a hash that may be changed.
    const auto found = index.constFind(id.toString());
    if (found == index.cend())
        return std::nullopt;
    // Returned by value, so the caller's city does not depend on the index.
    return *found;
}

// Finds cities by name, by country, or by a beginning of "name, country". Cities whose name begins
// with the query come first, followed by those that match in another way, each group in the order
// of all(). For "lon", London and Longyearbyen are in the first group, while Barcelona and
// Thessaloniki, which only contain the letters, are in the second. A query that matches nothing
// gives an empty list.
QList<WorldCity> WorldCities::search(QStringView query)
{
    // Spaces at either end are dropped first, so " paris " searches for "paris". Spaces inside the
    // query stay and have to match.
    const QString folded = fold(query.trimmed());
    // Tested after folding, so a query of nothing but spaces, or of nothing but combining marks,
    // also counts as empty. Without this return the result would still hold every city, since each
    // name starts with an empty string, but only after a walk through the index.
    if (folded.isEmpty())
        return all();
    // Two lists filled in one pass put the better matches in front without scoring or sorting, and
    // keep the index order within each.
    QList<WorldCity> first;
    QList<WorldCity> second;
    for (const SearchEntry &entry : searchIndex()) {
        // The else makes the groups exclusive, so a city that matches in several ways appears
        // once. In the second test it makes no difference whether a country begins with the query
        // or only contains it: "guinea" finds Conakry and Port Moresby alike. The joined text
        // matches only from its start and needs the comma: "victoria, s" leaves just the city in
        // Seychelles, while "paris france" finds nothing.
        if (entry.name.startsWith(folded))
            first.append(*entry.city);
        else if (entry.name.contains(folded) || entry.country.startsWith(folded) || entry.country.contains(folded) ||
                 entry.nameAndCountry.startsWith(folded))
            second.append(*entry.city);
    }
    return first + second;
}

// Reduces a text to the form used for comparing. It folds case, splits letters from their accents
// by canonical decomposition (NFD), and then leaves out the accents: "Kraków" becomes "krakow" and
// "Düsseldorf" becomes "dusseldorf". A letter that has no such decomposition stays as it is, so
// "Tromsø" becomes "tromsø". Punctuation stays too, including the curved apostrophe in "Xi’an".
// The result is meant for matching and not for display.
QString WorldCities::fold(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this normaliser and shares it between callers, so it must not be deleted.
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    // Without the normaliser, the text is still folded for case but keeps its accents, so a search
    // goes on working for queries that carry the same accents. The pointer must not be used before
    // this check.
    if (U_FAILURE(status))
        return text.toString().toCaseFolded();
    // Fold first so that letters whose folded form decomposes (as "İ" does) lose their marks too.
    const icu::UnicodeString caseFolded = toIcu(text).foldCase(U_FOLD_CASE_DEFAULT);
    // For "İzmir", folding gives a plain "i" followed by a combining dot, and the dot is then
    // dropped like any other accent, which leaves "izmir". An accented letter such as "ó" is still
    // one character at this point and only comes apart here.
    const icu::UnicodeString decomposed = nfd->normalize(caseFolded, status);
    // The same status variable is passed on, so this catches a failure of the normalisation
    // itself.
    if (U_FAILURE(status))
        return text.toString().toCaseFolded();
    QString folded;
    // Marks are only left out and nothing is added, so the decomposed length is an upper limit and
    // the loop never has to grow the string.
    folded.reserve(decomposed.length());
    // Counts UTF-16 units but moves by whole characters, so the step is made at the end of the
    // body and not in the loop header. An empty text skips the loop and gives an empty string.
    for (int32_t at = 0; at < decomposed.length();) {
        // Reads a full code point, joining a surrogate pair when there is one. Its length is then
        // 1 or 2 units, and both halves of a pair are kept or dropped together.
        const UChar32 character = decomposed.char32At(at);
        const int32_t length = U16_LENGTH(character);
        // Only non-spacing marks are dropped, the class to which the accents split off by NFD
        // belong. For "ñ", the decomposed text holds "n" and then a combining tilde: the "n" is
        // copied and the tilde is passed over. Spacing marks, which several Indic scripts use for
        // vowels, are kept.
        if (u_charType(character) != U_NON_SPACING_MARK)
            folded.append(reinterpret_cast<const QChar *>(decomposed.getBuffer() + at), length);
        // Runs for dropped marks as well as for copied characters; if it were part of the branch
        // above, the loop would stand still at the first mark.
        at += length;
    }
    return folded;
}

} // namespace kit
