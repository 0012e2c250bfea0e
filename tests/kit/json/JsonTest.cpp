/*
 * Checks how records travel to and from QJsonObject, with Swatch as the sample record. It writes
 * itself through ObjectWriter and reads itself through ObjectReader, while readList sends a list
 * of swatches through the codec so that errors gain an element index. The tests pin error codes
 * and paths, optional members, exact integers, dates carried through text, and the refusal of
 * malformed input.
 */
#include "kit/json/Json.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

enum class Shade { light, dark };

struct Swatch {
    QString name;
    Shade shade = Shade::light;
    qint64 count = 0;
    std::optional<kit::Date> seen;

    friend bool operator==(const Swatch &, const Swatch &) = default;

    QJsonObject toJson() const
    {
        return kit::json::ObjectWriter()
            .required(u"name"_s, name)
            .required(u"shade"_s, shade)
            .required(u"count"_s, count)
            .optional(u"seen"_s, seen)
            .take();
    }
    // Braced initialisers run in order, so members are read as name, shade, count, seen. Each read
    // yields a plain value, and a failure shows only in what finish returns, so finish must come
    // last.
    static kit::json::Result<Swatch> fromJson(const QJsonObject &object)
    {
        kit::json::ObjectReader in(object);
        Swatch swatch{.name = in.required<QString>(u"name"),
                      .shade = in.required<Shade>(u"shade"),
                      .count = in.required<qint64>(u"count"),
                      .seen = in.optional<kit::Date>(u"seen")};
        return in.finish(std::move(swatch));
    }
};

} // namespace

// A template can be specialised only from a namespace that encloses it, so the unnamed namespace
// closes before this and opens again after.
template <>
struct kit::EnumNames<Shade> {
    // The names stand in the order of the enumerators, light then dark; keep both in step.
    static constexpr std::array<std::string_view, 2> names{"light", "dark"};
};

namespace {

// The codec starts at the array itself, so paths begin with an index such as "[0].name" and do not
// mention "list".
kit::json::Result<QList<Swatch>> readList(const char *json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    return kit::json::Codec<QList<Swatch>>::read(document.object().value(u"list"));
}

TEST(Json, ErrorsNameTheKeyAndItsPath)
{
    using Code = kit::json::Error::Code;
    struct Case {
        const char *json;
        Code code;
        const char *path;
    };
    // A null for a required member counts as missing, not as a wrong type. An unknown enum name is
    // a bad value, while 1.5 and 1e30 are wrong types because neither fits a qint64. When the list
    // itself is wrong, the path is empty.
    const Case cases[] = {
        {R"({"list":[{"shade":"dark","count":1}]})", Code::missingKey, "[0].name"},
        {R"({"list":[{"name":"a","shade":"dark","count":1},{"name":null,"shade":"dark","count":1}]})",
         Code::missingKey, "[1].name"},
        {R"({"list":[{"name":"a","shade":"Dark","count":1}]})", Code::badValue, "[0].shade"},
        {R"({"list":[{"name":"a","shade":"dark","count":1.5}]})", Code::wrongType, "[0].count"},
        {R"({"list":[{"name":"a","shade":"dark","count":"1"}]})", Code::wrongType, "[0].count"},
        {R"({"list":[{"name":"a","shade":"dark","count":1e30}]})", Code::wrongType, "[0].count"},
        {R"({"list":[{"name":"a","shade":"dark","count":1,"seen":"today"}]})", Code::wrongType, "[0].seen"},
        {R"({"list":[3]})", Code::wrongType, "[0]"},
        {R"({"list":{}})", Code::wrongType, ""},
    };
    for (const Case &c : cases) {
        const auto result = readList(c.json);
        ASSERT_FALSE(result.has_value()) << c.json;
        EXPECT_EQ(result.error().code, c.code) << c.json;
        EXPECT_EQ(result.error().path, QString::fromUtf8(c.path)) << c.json;
    }
}

TEST(Json, OptionalsAreOmittedOrNullAndIntegersStayExact)
{
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so the count
    // must not pass through one. The unknown member "extra" is ignored.
    const auto result = readList(
        R"({"list":[{"name":"a","shade":"dark","count":9007199254740993,"seen":null,"extra":[1]}]})");
    ASSERT_TRUE(result.has_value()) << result.error().message().toStdString();
    ASSERT_EQ(result->size(), 1);
    EXPECT_EQ(result->first().count, 9007199254740993LL);
    EXPECT_EQ(result->first().seen, std::nullopt);

    const Swatch swatch{.name = u"b"_s, .shade = Shade::light, .count = -4, .seen = kit::Date{-0.1}};
    const QJsonObject written = swatch.toJson();
    EXPECT_FALSE(Swatch{.name = u"c"_s}.toJson().contains(u"seen"));
    EXPECT_EQ(Swatch::fromJson(written), swatch);
}

TEST(Json, DatesRoundTripExactlyThroughText)
{
    // Equality is exact, so the text needs enough digits: 0.1 + 0.2 must come back as
    // 0.30000000000000004, not 0.3.
    const double values[] = {0.0, 726000000.0, 726000000.123456789, -63114076800.0, 1e-9, 5e15 + 0.5,
                             0.1 + 0.2};
    for (const double seconds : values) {
        QJsonObject object{{u"date"_s, kit::Date{seconds}.toJson()}};
        const auto parsed = kit::json::parseObject(kit::json::compact(object));
        ASSERT_TRUE(parsed.has_value());
        kit::json::ObjectReader in(*parsed);
        EXPECT_EQ(in.required<kit::Date>(u"date"), kit::Date{seconds});
    }
}

TEST(Json, HostileDocumentsFailCleanly)
{
    // Nesting this deep must end in an error instead of exhausting the stack.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    EXPECT_FALSE(kit::json::parseObject(deep).has_value());
    EXPECT_FALSE(kit::json::parseObject("[1,2]").has_value());
    EXPECT_FALSE(kit::json::parseObject("{\"a\":").has_value());
    EXPECT_EQ(kit::json::parseObject("").error().code, kit::json::Error::Code::notJson);
}

TEST(Date, ConvertsAtTheEdges)
{
    // 978307200 is the Unix time of 2001-01-01 00:00 UTC, where kit::Date counts from zero.
    EXPECT_EQ(kit::Date::fromUnixSeconds(978307200.0), kit::Date{0});
    EXPECT_EQ(kit::Date{0}.toDateTime(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(kit::Date::fromDateTime(QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC)),
              kit::Date{733539600});
    EXPECT_LT(kit::Date{1}, kit::Date{2});
    EXPECT_EQ(kit::Date{10}.secondsSince(kit::Date{4}), 6);
}

} // namespace
