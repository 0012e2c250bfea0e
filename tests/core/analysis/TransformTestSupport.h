#pragma once

#include "core/analysis/transforms/VaviTransform.h"

#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

// One row of a transform table: the input, and the text expected or nothing.
struct TransformCase {
    const char *name;
    vavi::VaviTransform transform;
    QString input;
    std::optional<QString> expected;
};

inline constexpr std::nullopt_t nothing = std::nullopt;

inline void PrintTo(const TransformCase &c, std::ostream *out)
{
    *out << c.name;
}

// A result as readable text, so a failing row shows both sides.
inline std::string shown(const std::optional<QString> &text)
{
    return text ? "\"" + text->toStdString() + "\"" : std::string("<nothing>");
}

// The table test every transform family instantiates with its own rows; the test itself is
// defined once, in VaviTransformTest.cpp.
class TransformTableTest : public testing::TestWithParam<TransformCase> {};
