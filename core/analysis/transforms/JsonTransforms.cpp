#include "core/analysis/transforms/JsonTransforms.h"

#include "kit/json/JsonTree.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <string_view>
#include <vector>

namespace vavi {

namespace {

using kit::json::Node;

// Deeper documents are refused rather than risking the stack; no real document nests this far.
constexpr int maxDepth = 512;

enum class Layout { pretty, compact };

// Keys sort by their UTF-8 bytes, which is the order of their code points.
std::string_view bytes(QByteArrayView key)
{
    return {key.data(), static_cast<size_t>(key.size())};
}

class Writer {
public:
    Writer(Layout layout, qsizetype expectedSize) : m_layout(layout) { m_out.reserve(expectedSize); }

    void value(const Node &node, int depth)
    {
        switch (node.type) {
        case Node::Type::null: m_out.append("null"); break;
        case Node::Type::boolean: m_out.append(node.boolean ? "true" : "false"); break;
        case Node::Type::integer: m_out.append(QByteArray::number(node.integer)); break;
        case Node::Type::number:
            if (node.wideInteger)
                m_out.append(QByteArray::number(*node.wideInteger));
            else
                number(node.number);
            break;
        case Node::Type::string: string(node.text); break;
        case Node::Type::array: array(node, depth); break;
        case Node::Type::object: object(node, depth); break;
        }
    }

    QByteArray take() { return std::move(m_out); }

private:
    void number(double value)
    {
        // The shortest text that reads back as the same double.
        char buffer[32];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (error == std::errc())
            m_out.append(buffer, end - buffer);
        else
            m_out.append('0');
    }

    void string(QByteArrayView text)
    {
        static constexpr char hex[] = "0123456789abcdef";
        m_out.append('"');
        for (const char c : text) {
            switch (c) {
            case '"': m_out.append("\\\""); break;
            case '\\': m_out.append("\\\\"); break;
            case '\b': m_out.append("\\b"); break;
            case '\f': m_out.append("\\f"); break;
            case '\n': m_out.append("\\n"); break;
            case '\r': m_out.append("\\r"); break;
            case '\t': m_out.append("\\t"); break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    m_out.append("\\u00");
                    m_out.append(hex[(c >> 4) & 0xF]);
                    m_out.append(hex[c & 0xF]);
                } else {
                    m_out.append(c); // the slash and non-ASCII bytes stay as they are
                }
            }
        }
        m_out.append('"');
    }

    void newLine(int depth)
    {
        if (m_layout == Layout::compact)
            return;
        m_out.append('\n');
        m_out.append(2 * depth, ' ');
    }

    void array(const Node &node, int depth)
    {
        if (node.elements.empty()) {
            m_out.append("[]");
            return;
        }
        m_out.append('[');
        bool first = true;
        for (const Node &element : node.elements) {
            if (!first)
                m_out.append(',');
            newLine(depth + 1);
            value(element, depth + 1);
            first = false;
        }
        newLine(depth);
        m_out.append(']');
    }

    // The members to write. A key written twice keeps its last value: in key order when
    // pretty-printing, otherwise at the place where the key first appeared. Sorting indices
    // avoids a hash table per object, which dominated the time on documents of many small
    // objects.
    std::vector<const Node::Member *> distinctMembers(const Node &node) const
    {
        const std::vector<Node::Member> &all = node.members;
        std::vector<size_t> byKey(all.size());
        std::iota(byKey.begin(), byKey.end(), size_t{0});
        std::stable_sort(byKey.begin(), byKey.end(),
                         [&](size_t a, size_t b) { return bytes(all[a].key) < bytes(all[b].key); });

        std::vector<const Node::Member *> members;
        members.reserve(all.size());
        std::vector<const Node::Member *> atFirstPlace(m_layout == Layout::compact ? all.size() : 0, nullptr);
        for (size_t i = 0; i < byKey.size();) {
            size_t last = i;
            while (last + 1 < byKey.size() && bytes(all[byKey[last + 1]].key) == bytes(all[byKey[i]].key))
                ++last;
            const Node::Member *winner = &all[byKey[last]];
            if (m_layout == Layout::pretty)
                members.push_back(winner);
            else
                atFirstPlace[byKey[i]] = winner;
            i = last + 1;
        }
        for (const Node::Member *member : atFirstPlace) {
            if (member != nullptr)
                members.push_back(member);
        }
        return members;
    }

    void object(const Node &node, int depth)
    {
        const std::vector<const Node::Member *> members = distinctMembers(node);
        if (members.empty()) {
            m_out.append("{}");
            return;
        }
        m_out.append('{');
        bool first = true;
        for (const Node::Member *member : members) {
            if (!first)
                m_out.append(',');
            newLine(depth + 1);
            string(member->key);
            m_out.append(m_layout == Layout::pretty ? " : " : ":");
            value(member->value, depth + 1);
            first = false;
        }
        newLine(depth);
        m_out.append('}');
    }

    Layout m_layout;
    QByteArray m_out;
};

std::optional<QString> rewritten(QStringView text, Layout layout)
{
    const QByteArray bytes = text.toUtf8();
    const kit::json::Result<Node> parsed = kit::json::parseTree(bytes, maxDepth);
    if (!parsed)
        return std::nullopt;
    // Indentation makes pretty output larger than most inputs; minified output is smaller.
    Writer writer(layout, layout == Layout::pretty ? bytes.size() * 2 : bytes.size());
    writer.value(*parsed, 0);
    return QString::fromUtf8(writer.take());
}

} // namespace

std::optional<QString> jsonFormatted(QStringView text)
{
    return rewritten(text, Layout::pretty);
}

bool isJsonDocument(QStringView text)
{
    const kit::json::Result<Node> parsed = kit::json::parseTree(text.toUtf8(), maxDepth);
    return parsed && (parsed->type == Node::Type::object || parsed->type == Node::Type::array);
}

std::optional<QString> jsonMinified(QStringView text)
{
    return rewritten(text, Layout::compact);
}

} // namespace vavi
