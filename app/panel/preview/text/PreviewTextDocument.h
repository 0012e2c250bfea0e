#pragma once

#include "app/panel/preview/text/PreviewText.h"

#include <QObject>

namespace app {

// A built preview text as the view receives it. The view copies it into its own text document
// through QQuickTextDocument, so the formats travel as they are and no markup is parsed.
class PreviewTextDocument : public QObject {
    Q_OBJECT

public:
    explicit PreviewTextDocument(PreviewText::Document document, QObject *parent = nullptr);

    const PreviewText::Document &document() const { return m_document; }

    // Replaces the content of a TextEdit's textDocument with this text.
    Q_INVOKABLE void fillInto(QObject *textDocument) const;

private:
    PreviewText::Document m_document;
};

} // namespace app
