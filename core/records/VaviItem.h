#pragma once

#include "core/records/VaviImageInfo.h"
#include "core/records/VaviKind.h"
#include "core/records/VaviOriginal.h"
#include "kit/foundation/Date.h"
#include "kit/json/Json.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace vavi {

// One entry of the clipboard history. Its JSON form is the on-disk form of every entry.
struct VaviItem {
    QUuid id;
    VaviKind kind = VaviKind::text;
    // Texts are most of a history's memory, so they are kept as UTF-8; `toString` gives a QString.
    std::optional<kit::CompactText> text;
    // The rich forms are written with every save but read only to preview or paste one entry,
    // so they stay packed in memory.
    std::optional<kit::PackedBytes> rtf;
    std::optional<kit::PackedBytes> html;
    std::optional<QStringList> filePaths;
    std::optional<VaviImageInfo> image;
    std::optional<QString> linkTitle;
    std::optional<QString> colorHex;
    QList<VaviDetail> details;
    std::optional<QString> appID;
    std::optional<QString> appName;
    kit::Date date;
    kit::Date firstCopied;
    qint64 timesCopied = 1;
    qint64 timesPasted = 0;
    std::optional<kit::Date> lastPasted;
    std::optional<QString> customTitle;
    std::optional<QString> ocrText;
    bool isSensitive = false;
    std::optional<kit::Date> expiresAt;
    QString fingerprint;
    std::optional<VaviOriginal> original;

    // What a new copy brings; `make` fills in the counters, `firstCopied` and the fingerprint.
    struct Content {
        QUuid id;
        VaviKind kind = VaviKind::text;
        std::optional<QString> text;
        std::optional<QByteArray> rtf;
        std::optional<QByteArray> html;
        std::optional<QStringList> filePaths;
        std::optional<VaviImageInfo> image;
        std::optional<QString> linkTitle;
        std::optional<QString> colorHex;
        QList<VaviDetail> details;
        std::optional<QString> appID;
        std::optional<QString> appName;
        kit::Date date;
        bool isSensitive = false;
        std::optional<kit::Date> expiresAt;
    };
    static VaviItem make(Content content);

    friend bool operator==(const VaviItem &, const VaviItem &) = default;

    // The JSON form: keys are the field names; optionals are written only when present.
    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &item)
    {
        using namespace Qt::StringLiterals;
        f.required("id"_L1, item.id);
        f.required("kind"_L1, item.kind);
        f.optional("text"_L1, item.text);
        f.optional("rtf"_L1, item.rtf);
        f.optional("html"_L1, item.html);
        f.optional("filePaths"_L1, item.filePaths);
        f.optional("image"_L1, item.image);
        f.optional("linkTitle"_L1, item.linkTitle);
        f.optional("colorHex"_L1, item.colorHex);
        f.required("details"_L1, item.details);
        f.optional("appID"_L1, item.appID);
        f.optional("appName"_L1, item.appName);
        f.required("date"_L1, item.date);
        f.required("firstCopied"_L1, item.firstCopied);
        f.required("timesCopied"_L1, item.timesCopied);
        f.required("timesPasted"_L1, item.timesPasted);
        f.optional("lastPasted"_L1, item.lastPasted);
        f.optional("customTitle"_L1, item.customTitle);
        f.optional("ocrText"_L1, item.ocrText);
        f.required("isSensitive"_L1, item.isSensitive);
        f.optional("expiresAt"_L1, item.expiresAt);
        f.required("fingerprint"_L1, item.fingerprint);
        f.optional("original"_L1, item.original);
    }

    QJsonObject toJson() const;
    static kit::json::Result<VaviItem> fromJson(const QJsonObject &object);

    // Content identity: entries with equal fingerprints hold the same content.
    static QString makeFingerprint(VaviKind kind, const std::optional<QString> &text,
                                   const std::optional<QStringList> &filePaths,
                                   const std::optional<QString> &imageDigest);
    // The fingerprint this entry's own fields give.
    QString contentFingerprint() const;

    // In-place edits of a stored entry's text. The first edit keeps the content as it was
    // captured in `original`, later edits keep that; editing back to the first text, or
    // restoring, brings the captured content back and drops `original`. The fingerprint
    // follows the content, so a later copy merges with what the entry now holds.
    void applyEdit(const QString &newText);
    // Nothing happens for an entry that was never edited.
    void restoreOriginal();
    // SHA-256 of the bytes as 64 lowercase hexadecimal digits.
    static QString digest(QByteArrayView bytes);

    // The text as a QString, empty when the entry has none.
    QString plainText() const { return text ? text->toString() : QString(); }

    // Derived texts; computed on demand, never stored.
    QString title() const;
    static QString titleLine(QStringView text);
    static QString shortLink(const QString &text);
    std::optional<QString> host() const;
    std::optional<QUrl> url() const;
    QList<QUrl> fileURLs() const;
    QString summary() const;
};

} // namespace vavi
