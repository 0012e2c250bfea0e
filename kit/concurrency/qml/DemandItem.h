#pragma once

#include <QQuickItem>
#include <QString>

namespace kit {

// The base of every item by which a view holds a demand on a piece of work (a monitor, a
// sampler, an engine): while the item is on screen (visible in a shown window), `active`, has a
// target and a key, the target holds the key's demand; when any of these goes, the key is let
// go. The item says what it wants through `tell`, and calls `wantsChanged` when what it wants
// changes, so a held demand is handed over again under the same key.
//
// A derived item that holds a target calls `release` in its destructor (the base's destructor
// can no longer reach the derived `tell`) and before it takes another target. It names this base
// with its namespace (`public kit::DemandItem`): Qt's type registrar finds a base class only by
// its full name, and without it the views' tools would not know the item for an item.
class DemandItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString key READ key NOTIFY keyChanged)
public:
    bool active() const { return m_active; }
    void setActive(bool active);
    // "view." and an upper-case UUID, made once for the item's life; empty until then.
    const QString &key() const { return m_key; }
    // Whether the target holds the key's demand now.
    bool holds() const { return m_holding; }

    // A new key of the shape every view holds: "view." and an upper-case UUID.
    static QString newViewKey();

Q_SIGNALS:
    void activeChanged();
    void keyChanged();

protected:
    explicit DemandItem(QQuickItem *parent = nullptr);

    // Whether there is a target to hold the demand in.
    virtual bool hasTarget() const = 0;
    // Hands the target the key's demand as it stands now (`on`) or takes it back.
    virtual void tell(bool on) = 0;

    // Takes the key; a key is made once and kept for the item's life.
    void setKey(const QString &key);
    // Takes the demand on or off as the item stands now.
    void follow();
    // What the item wants changed: a held demand is told again.
    void wantsChanged();
    // Lets the key go now.
    void release();

    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    bool showing() const;

    QMetaObject::Connection m_windowShown;
    QString m_key;
    bool m_active = true;
    bool m_holding = false;
};

} // namespace kit
