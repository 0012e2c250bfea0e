#pragma once

#include <QObject>
#include <QString>

// A class one public function over the budget. What is no public function a caller can call is
// not counted: the constructors and destructor, the signals, the private and protected members,
// the macros, the members of a nested type, the values and the deleted copy.
class CrowdedCard : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)

public:
    struct Look {
        int a() const { return 1; }
        int b() const { return 2; }
    };
    enum class Kind { plain, bold };

    explicit CrowdedCard(QObject *parent = nullptr);
    ~CrowdedCard() override;
    CrowdedCard(const CrowdedCard &) = delete;
    int width = 0;
    std::function<void(int)> onPressed;

    QString title() const { return m_title; } // "a (comment) with { braces"
    void f01();
    void f02();
    void f03();
    void f04();
    void f05();
    void f06();
    void f07();
    void f08();
    void f09();
    void f10();
    void f11();
    void f12();
    void f13();
    void f14();
    void f15();
    void f16();
    void f17();
    void f18();
    void f19();
    void f20();
    void f21();
    void f22();
    void f23();
    void f24();
    void f25();
    void f26();
    void f27();
    void f28();
    void f29();
    void f30();
    void f31();
    void f32();
    void f33();
    void f34();
    void f35();
    void f36();
    void f37();
    void f38();
    Q_INVOKABLE void f39(const QString &text,
                         int times);
    bool operator==(const CrowdedCard &other) const;

Q_SIGNALS:
    void titleChanged();

protected:
    void hidden();

private:
    void update();
    QString m_title;
};
