#include "kit/json/MemberArrayScanThread.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

using kit::json::MemberArrayScanner;
using namespace Qt::StringLiterals;
using kit::json::MemberArrayScanThread;

namespace {

std::string history(int count)
{
    std::string document = R"({"version":1,"items":[)";
    for (int index = 0; index < count; ++index) {
        document += index ? "," : "";
        document += R"({"text":")" + std::string(static_cast<std::size_t>(index % 300), 'x') + R"(\"}{","n":[)"
                  + std::to_string(index) + "]}";
    }
    return document + R"(],"pinboards":[]})";
}

// The document is made final in pieces of any length while the thread scans behind: its answer
// is the one a scan of the whole document gives.
TEST(MemberArrayScanThread, FollowsADocumentMadeInPieces)
{
    const std::string document = history(2000);
    MemberArrayScanner whole("items");
    whole.scan(document);
    const auto expected = whole.result();
    ASSERT_TRUE(expected.has_value());
    ASSERT_EQ(expected->objects.size(), 2000u);

    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        MemberArrayScanThread scan("items"_L1);
        std::size_t done = 0;
        while (done < document.size()) {
            done = std::min(document.size(), done + std::uniform_int_distribution<std::size_t>(1, 40000)(random));
            scan.readable(QByteArrayView(document).first(static_cast<qsizetype>(done)));
        }
        const auto found = scan.finish(document);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->objects, expected->objects);
        EXPECT_EQ(found->close, expected->close);
    }
}

// Ended without an answer (the box did not open), or asked at once, it neither hangs nor reads on.
TEST(MemberArrayScanThread, EndsEarlyOrAtOnce)
{
    const std::string document = history(50);
    {
        MemberArrayScanThread scan("items"_L1);
        scan.readable(QByteArrayView(document).first(static_cast<qsizetype>(document.size() / 2)));
    }
    { MemberArrayScanThread unused("items"_L1); }
    MemberArrayScanThread scan("items"_L1);
    const auto found = scan.finish(document);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->objects.size(), 50u);
    MemberArrayScanThread broken("items"_L1);
    EXPECT_FALSE(broken.finish(R"({"items":[1]})").has_value());
}

} // namespace
