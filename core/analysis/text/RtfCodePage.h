#pragma once

#include "core/analysis/text/RtfSyntax.h"

#include <QByteArrayView>
#include <QString>

namespace vavi {

// The code page an RTF document's text bytes are written in (\ansicpg, \mac, \ansi) and the
// decoding of those bytes into text. A code page ICU does not know leaves the one before in
// force; bytes that do not decode read as Latin-1.
class RtfCodePage final {
public:
    // Takes `codePage` when ICU can open it.
    void set(int codePage);
    QString decode(QByteArrayView bytes);

private:
    int m_codePage = 1252;
    // Opened on the first bytes that are not ASCII.
    RtfSyntax::Converter m_converter;
};

} // namespace vavi
