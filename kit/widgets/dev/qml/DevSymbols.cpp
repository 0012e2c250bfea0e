/*
 * Lists the bundled drawings and turns a symbol name into the address of its drawing.
 */
#include "kit/widgets/dev/qml/DevSymbols.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

constexpr auto folder = ":/Pellmar/Dev/symbols/"_L1;

} // namespace

QStringList DevSymbols::names()
{
    QStringList names;
    for (const QString &file : QDir(folder).entryList({u"*.svg"_s}, QDir::Files, QDir::Name))
        names.append(file.chopped(4));
    return names;
}

std::optional<QString> DevSymbols::drawing(QStringView name)
{
    // play.fill passes; a slash, a capital or two dots in a row do not.
    static const QRegularExpression symbolName(u"^[a-z0-9]+(\\.[a-z0-9]+)*$"_s);
    if (!symbolName.match(name).hasMatch())
        return std::nullopt;
    const QString path = folder + name + u".svg"_s;
    if (!QFile::exists(path))
        return std::nullopt;
    // The path starts with ":/", so the result starts with "qrc:/".
    return u"qrc"_s + path;
}

} // namespace kit
