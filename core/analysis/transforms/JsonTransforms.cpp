#include "core/analysis/transforms/JsonTransforms.h"

#include "kit/json/JsonWalk.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <string_view>
#include <vector>

namespace vavi {

namespace {

using kit::json::WalkedNumber;

// Deeper documents are refused rather than risking the stack; no real document nests this far.
constexpr int maxDepth = 512;

enum class Layout { pretty, compact };

// Keys sort by their UTF-8 bytes, which is the order of their code points.
std::string_view bytes(const QByteArray &key)
{
    return {key.constData(), static_cast<size_t>(key.size())};
}

// Writes the document again as the walk meets it. Each open array or object writes into a
// buffer of its own, handed to the one around it when it closes: an object's members are
// written only then, once it is known which of a repeated key's values stays and, when
// pretty-printing, in which order the keys go.
class Writer : public kit::json::DocumentVisitor {
public:
    Writer(Layout layout, qsizetype expectedSize) : m_layout(layout) { m_root.reserve(expectedSize); }

    void null() override { startValue().append("null"); }
    void boolean(bool value) override { startValue().append(value ? "true" : "false"); }
    void number(const WalkedNumber &value) override
    {
        QByteArray &out = startValue();
        switch (value.kind) {
        case WalkedNumber::Kind::integer: out.append(QByteArray::number(value.integer)); break;
        case WalkedNumber::Kind::wideInteger: out.append(QByteArray::number(value.wide)); break;
        case WalkedNumber::Kind::real: appendReal(out, value.real); break;
        }
    }
    void string(std::string_view text) override { appendString(startValue(), text); }
    void beginArray() override { open(false); }
    void beginObject() override { open(true); }
    void key(std::string_view text) override
    {
        m_frames.back().members.push_back(Member{QByteArray(text.data(), static_cast<qsizetype>(text.size())), {}});
    }
    void endArray() override
    {
        Frame frame = close();
        QByteArray &out = current();
        if (frame.count == 0) {
            out.append("[]");
            return;
        }
        out.append('[');
        out.append(frame.out);
        newLine(out, frame.depth);
        out.append(']');
    }
    void endObject() override
    {
        Frame frame = close();
        QByteArray &out = current();
        const std::vector<const Member *> members = distinctMembers(frame.members);
        if (members.empty()) {
            out.append("{}");
            return;
        }
        out.append('{');
        bool first = true;
        for (const Member *member : members) {
            if (!first)
                out.append(',');
            newLine(out, frame.depth + 1);
            appendString(out, bytes(member->key));
            out.append(m_layout == Layout::pretty ? " : " : ":");
            out.append(member->value);
            first = false;
        }
        newLine(out, frame.depth);
        out.append('}');
    }

    QByteArray take() { return std::move(m_root); }

private:
    struct Member {
        QByteArray key;
        QByteArray value;
    };

    struct Frame {
        bool object = false;
        int depth = 0;
        int count = 0;
        QByteArray out;              // an array's elements so far
        std::vector<Member> members; // an object's members so far, each value written whole
    };

    // Where the next value goes: the open object's last member, the open array, or the document.
    QByteArray &current()
    {
        if (m_frames.empty())
            return m_root;
        Frame &frame = m_frames.back();
        return frame.object ? frame.members.back().value : frame.out;
    }

    // The buffer a value is written to, after the separator and line an array element needs.
    QByteArray &startValue()
    {
        if (!m_frames.empty() && !m_frames.back().object) {
            Frame &frame = m_frames.back();
            if (frame.count > 0)
                frame.out.append(',');
            newLine(frame.out, frame.depth + 1);
            ++frame.count;
        }
        return current();
    }

    void open(bool object)
    {
        startValue();
        m_frames.push_back(Frame{.object = object, .depth = static_cast<int>(m_frames.size()), .count = 0, .out = {}, .members = {}});
    }

    Frame close()
    {
        Frame frame = std::move(m_frames.back());
        m_frames.pop_back();
        return frame;
    }

    static void appendReal(QByteArray &out, double value)
    {
        // The shortest text that reads back as the same double.
        char buffer[32];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (error == std::errc())
            out.append(buffer, end - buffer);
        else
            out.append('0');
    }

    static void appendString(QByteArray &out, std::string_view text)
    {
        static constexpr char hex[] = "0123456789abcdef";
        out.append('"');
        for (const char c : text) {
            switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out.append("\\u00");
                    out.append(hex[(c >> 4) & 0xF]);
                    out.append(hex[c & 0xF]);
                } else {
                    out.append(c); // the slash and non-ASCII bytes stay as they are
                }
            }
        }
        out.append('"');
    }

    void newLine(QByteArray &out, int depth) const
    {
        if (m_layout == Layout::compact)
            return;
        out.append('\n');
        out.append(2 * depth, ' ');
    }

    // The members to write. A key written twice keeps its last value: in key order when
    // pretty-printing, otherwise at the place where the key first appeared. Sorting indices
    // avoids a hash table per object, which dominated the time on documents of many small
    // objects.
    std::vector<const Member *> distinctMembers(const std::vector<Member> &all) const
    {
        std::vector<size_t> byKey(all.size());
        std::iota(byKey.begin(), byKey.end(), size_t{0});
        std::stable_sort(byKey.begin(), byKey.end(),
                         [&](size_t a, size_t b) { return bytes(all[a].key) < bytes(all[b].key); });

        std::vector<const Member *> members;
        members.reserve(all.size());
        std::vector<const Member *> atFirstPlace(m_layout == Layout::compact ? all.size() : 0, nullptr);
        for (size_t i = 0; i < byKey.size();) {
            size_t last = i;
            while (last + 1 < byKey.size() && bytes(all[byKey[last + 1]].key) == bytes(all[byKey[i]].key))
                ++last;
            const Member *winner = &all[byKey[last]];
            if (m_layout == Layout::pretty)
                members.push_back(winner);
            else
                atFirstPlace[byKey[i]] = winner;
            i = last + 1;
        }
        for (const Member *member : atFirstPlace) {
            if (member != nullptr)
                members.push_back(member);
        }
        return members;
    }

    Layout m_layout;
    QByteArray m_root;
    std::vector<Frame> m_frames;
};

// Whether the document's top level is an array or an object; the walk is checked whole.
class TopLevel : public kit::json::DocumentVisitor {
public:
    void null() override { see(false); }
    void boolean(bool) override { see(false); }
    void number(const WalkedNumber &) override { see(false); }
    void string(std::string_view) override { see(false); }
    void beginArray() override { see(true); }
    void endArray() override {}
    void beginObject() override { see(true); }
    void key(std::string_view) override {}
    void endObject() override {}

    bool container = false;

private:
    void see(bool isContainer)
    {
        if (!m_seen)
            container = isContainer;
        m_seen = true;
    }

    bool m_seen = false;
};

std::optional<QString> rewritten(QStringView text, Layout layout)
{
    const QByteArray bytes = text.toUtf8();
    // Indentation makes pretty output larger than most inputs; minified output is smaller.
    Writer writer(layout, layout == Layout::pretty ? bytes.size() * 2 : bytes.size());
    if (!kit::json::walkDocument(bytes, writer, maxDepth))
        return std::nullopt;
    return QString::fromUtf8(writer.take());
}

} // namespace

std::optional<QString> jsonFormatted(QStringView text)
{
    return rewritten(text, Layout::pretty);
}

bool isJsonDocument(QStringView text)
{
    TopLevel top;
    return kit::json::walkDocument(text.toUtf8(), top, maxDepth) && top.container;
}

std::optional<QString> jsonMinified(QStringView text)
{
    return rewritten(text, Layout::compact);
}

} // namespace vavi
