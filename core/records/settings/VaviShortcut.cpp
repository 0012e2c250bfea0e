/*
 * Turns shortcuts into display text and converts them to and from JSON. Display text puts the
 * modifier symbols in front of a name looked up in a fixed table of key codes. Reading JSON goes
 * through the reader's own checks first and a range check second, so a shortcut is built only from
 * a key code that fits its field.
 */
#include "core/records/settings/VaviShortcut.h"

#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

struct KeyNameEntry {
    quint32 keyCode;
    const char16_t *name;
};

// The keys the shortcut recorder names; every other code shows as "Key <code>".
constexpr std::array<KeyNameEntry, 55> keyNames{{
    {0, u"A"},   {1, u"S"},   {2, u"D"},    {3, u"F"},   {4, u"H"},   {5, u"G"},   {6, u"Z"},
    {7, u"X"},   {8, u"C"},   {9, u"V"},    {11, u"B"},  {12, u"Q"},  {13, u"W"},  {14, u"E"},
    {15, u"R"},  {16, u"Y"},  {17, u"T"},   {18, u"1"},  {19, u"2"},  {20, u"3"},  {21, u"4"},
    {22, u"6"},  {23, u"5"},  {24, u"="},   {25, u"9"},  {26, u"7"},  {27, u"-"},  {28, u"8"},
    {29, u"0"},  {30, u"]"},  {31, u"O"},   {32, u"U"},  {33, u"["},  {34, u"I"},  {35, u"P"},
    {36, u"↩"},  {37, u"L"},  {38, u"J"},   {39, u"'"},  {40, u"K"},  {41, u";"},  {42, u"\\"},
    {43, u","},  {44, u"/"},  {45, u"N"},   {46, u"M"},  {47, u"."},  {48, u"⇥"},  {49, u"Space"},
    {51, u"⌫"},  {53, u"⎋"},  {123, u"←"}, {124, u"→"}, {125, u"↓"}, {126, u"↑"},
}};

} // namespace

QString VaviShortcut::keyName(quint32 keyCode)
{
    for (const KeyNameEntry &entry : keyNames) {
        if (entry.keyCode == keyCode)
            return QString::fromUtf16(entry.name);
    }
    // Code 10, for example, has no entry in the table and shows as "Key 10".
    return u"Key "_s + QString::number(keyCode);
}

QString VaviShortcut::displayString() const
{
    QString text;
    if (modifiers.contains(Modifiers::control))
        text += u"⌃"_s;
    if (modifiers.contains(Modifiers::option))
        text += u"⌥"_s;
    if (modifiers.contains(Modifiers::shift))
        text += u"⇧"_s;
    if (modifiers.contains(Modifiers::command))
        text += u"⌘"_s;
    // `panelDefault` has modifiers 9, which is control 8 plus command 1, and key code 9, so it
    // reads "⌃⌘V".
    return text + keyName(keyCode);
}

QJsonObject VaviShortcut::toJson() const
{
    return kit::json::ObjectWriter()
        .required(u"keyCode"_s, static_cast<qint64>(keyCode))
        .required(u"modifiers"_s, modifiers.rawValue)
        .take();
}

kit::json::Result<VaviShortcut> VaviShortcut::fromJson(const QJsonObject &object)
{
    kit::json::ObjectReader in(object);
    const qint64 keyCode = in.required<qint64>(u"keyCode");
    const qint64 modifiers = in.required<qint64>(u"modifiers");
    if (in.failed())
        return in.finish(VaviShortcut{});
    // Checked while the value is still 64 bits wide: the cast below would wrap 4294967296 to 0,
    // the code of the A key.
    if (keyCode < 0 || keyCode > std::numeric_limits<quint32>::max()) {
        kit::json::Error error = kit::json::badValue(u"key code out of range"_s).within(u"keyCode"_s);
        return std::unexpected(std::move(error));
    }
    // Modifier bits are not checked, so unknown ones are written back by `toJson` and count in
    // `==`.
    return VaviShortcut{static_cast<quint32>(keyCode), Modifiers(modifiers)};
}

QJsonValue VaviShortcut::toJsonOrNull(const std::optional<VaviShortcut> &shortcut)
{
    if (!shortcut)
        return QJsonValue(QJsonValue::Null);
    return shortcut->toJson();
}

} // namespace vavi
